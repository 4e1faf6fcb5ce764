#pragma once
// Callback lists set in scene data (a button's onClick, a slider's onValueChanged): each entry names a
// target object and a method registered with one of its components' types, with an optional fixed
// argument. An entry without an argument gets the event's own value (a slider's value, a toggle's state).
// Code adds plain functions next to them (listeners are not copied with the object).
#include <string>
#include <vector>

#include "platform/scene/arg.h"
#include "platform/scene/ref.h"

namespace eng {

class GameObject;

enum class UiArgKind { None, Bool, Int, Float, String, Object };

struct UiCallback {
    Ref<GameObject> target;
    std::string method;
    UiArgKind argument = UiArgKind::None;
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    Ref<GameObject> objectArgument;
};

// Calls each entry on every component of its target whose type has the method. A missing target or a
// method no component has logs one line and is skipped.
void invokeUiCallbacks(const std::vector<UiCallback>& calls, const Arg& eventValue = {});

}  // namespace eng
