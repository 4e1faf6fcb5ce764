#pragma once
// The single argument of a named message, a method called by name, a UI callback or a clip event.
#include <string>
#include <variant>

#include "platform/scene/ref.h"

namespace eng {

using Arg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

std::string describeArg(const Arg& arg);

}  // namespace eng
