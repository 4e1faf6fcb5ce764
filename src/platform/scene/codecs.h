#pragma once
// Field codecs for every field type a component may declare (placeholder: filled in with the loader).
#include "platform/scene/field_codec.h"
