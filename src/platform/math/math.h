#pragma once
// Everything of the engine's math library in one include.
#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/mat4.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
