// Registration of the animation data (records, data assets) and the Animator component.
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/scene/type_info.h"

namespace eng {

namespace {
// Registers the clip side of the animation data, from the inner records out to the AnimationClip
// asset, and then the avatar. Each call pairs C++ members with string names, so a new member stays
// unknown to the registry until it gets a line here.
void registerClipTypes() {
    // Ten separate curves belong to one `path`: three for position, four for rotation and three
    // for scale. Rotation is kept as x, y, z and w components, not as three angles, so its four
    // curves only make sense together.
    registerRecord<TransformCurves>("TransformCurves")
        .field<&TransformCurves::path>("path")
        .field<&TransformCurves::positionX>("positionX")
        .field<&TransformCurves::positionY>("positionY")
        .field<&TransformCurves::positionZ>("positionZ")
        .field<&TransformCurves::rotationX>("rotationX")
        .field<&TransformCurves::rotationY>("rotationY")
        .field<&TransformCurves::rotationZ>("rotationZ")
        .field<&TransformCurves::rotationW>("rotationW")
        .field<&TransformCurves::scaleX>("scaleX")
        .field<&TransformCurves::scaleY>("scaleY")
        .field<&TransformCurves::scaleZ>("scaleZ");
    // Identified by a `name`, where TransformCurves is identified by a `path`.
    registerRecord<FloatCurve>("FloatCurve").field<&FloatCurve::name>("name").field<&FloatCurve::curve>("curve");
    // Each name is bound to its enumerator explicitly, so reordering the C++ enum does not shift
    // the names. A new enumerator needs its own pair here.
    registerEnum<EventArgument>("EventArgument", {{"None", EventArgument::None},
                                                  {"Int", EventArgument::Int},
                                                  {"Float", EventArgument::Float},
                                                  {"String", EventArgument::String}});
    // The int, float and string parameters are separate fields that exist side by side, and
    // `argument` holds the EventArgument choice between them, or None.
    registerRecord<AnimationEvent>("AnimationEvent")
        .field<&AnimationEvent::time>("time")
        .field<&AnimationEvent::function>("function")
        .field<&AnimationEvent::argument>("argument")
        .field<&AnimationEvent::intParameter>("intParameter")
        .field<&AnimationEvent::floatParameter>("floatParameter")
        .field<&AnimationEvent::stringParameter>("stringParameter");
    // Registered as an asset, unlike the records above, which describe parts of a clip.
    registerAsset<AnimationClip>("AnimationClip")
        .field<&AnimationClip::length>("length")
        .field<&AnimationClip::loop>("loop")
        .field<&AnimationClip::tracks>("tracks")
        .field<&AnimationClip::curves>("curves")
        .field<&AnimationClip::events>("events")
        .field<&AnimationClip::root>("root");
    registerRecord<AvatarBone>("AvatarBone").field<&AvatarBone::human>("human").field<&AvatarBone::path>("path");
    registerAsset<Avatar>("Avatar").field<&Avatar::bones>("bones");
}

// Registers the controller side from the inside out: parameters and conditions first, then
// transitions, states and layers, and last the AnimatorController asset that brings them together.
void registerControllerTypes() {
    registerEnum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                                  {"Int", AnimatorParameterType::Int},
                                                                  {"Bool", AnimatorParameterType::Bool},
                                                                  {"Trigger", AnimatorParameterType::Trigger}});
    // There are four parameter types but only three default fields: no field is named for Trigger.
    registerRecord<AnimatorParameter>("AnimatorParameter")
        .field<&AnimatorParameter::name>("name")
        .field<&AnimatorParameter::type>("type")
        .field<&AnimatorParameter::defaultFloat>("defaultFloat")
        .field<&AnimatorParameter::defaultInt>("defaultInt")
        .field<&AnimatorParameter::defaultBool>("defaultBool");
    registerEnum<ConditionMode>("ConditionMode", {{"If", ConditionMode::If},
                                                  {"IfNot", ConditionMode::IfNot},
                                                  {"Greater", ConditionMode::Greater},
                                                  {"Less", ConditionMode::Less},
                                                  {"Equals", ConditionMode::Equals},
                                                  {"NotEqual", ConditionMode::NotEqual}});
    // `mode` takes one of the six ConditionMode names registered above; `threshold` is part of the
    // record whichever mode is chosen.
    registerRecord<AnimatorCondition>("AnimatorCondition")
        .field<&AnimatorCondition::parameter>("parameter")
        .field<&AnimatorCondition::mode>("mode")
        .field<&AnimatorCondition::threshold>("threshold");
    // hasExitTime is a flag apart from exitTime, so an exitTime value alone does not say that it
    // is in use. The same goes for `duration`, which has to be read together with fixedDuration.
    registerRecord<AnimatorTransition>("AnimatorTransition")
        .field<&AnimatorTransition::destination>("destination")
        .field<&AnimatorTransition::conditions>("conditions")
        .field<&AnimatorTransition::hasExitTime>("hasExitTime")
        .field<&AnimatorTransition::exitTime>("exitTime")
        .field<&AnimatorTransition::duration>("duration")
        .field<&AnimatorTransition::fixedDuration>("fixedDuration")
        .field<&AnimatorTransition::offset>("offset")
        .field<&AnimatorTransition::canTransitionToSelf>("canTransitionToSelf");
    registerEnum<MotionKind>("MotionKind", {{"Clip", MotionKind::Clip},
                                            {"Blend1D", MotionKind::Blend1D},
                                            {"Blend2D", MotionKind::Blend2D}});
    // Carries both a `threshold` and a `position`, so one child record serves one-dimensional and
    // two-dimensional blends.
    registerRecord<BlendChild>("BlendChild")
        .field<&BlendChild::clip>("clip")
        .field<&BlendChild::threshold>("threshold")
        .field<&BlendChild::position>("position")
        .field<&BlendChild::timeScale>("timeScale");
    // The settings of the different motion kinds share this one record: `clip` for a single clip,
    // and `blendParameter`, `blendParameterY` and `children` for blends. `motion` records which
    // kind the state uses.
    registerRecord<AnimatorState>("AnimatorState")
        .field<&AnimatorState::name>("name")
        .field<&AnimatorState::tag>("tag")
        .field<&AnimatorState::speed>("speed")
        .field<&AnimatorState::motion>("motion")
        .field<&AnimatorState::clip>("clip")
        .field<&AnimatorState::blendParameter>("blendParameter")
        .field<&AnimatorState::blendParameterY>("blendParameterY")
        .field<&AnimatorState::children>("children")
        .field<&AnimatorState::transitions>("transitions");
    // `anyStateTransitions` belongs to the layer, apart from the `transitions` that each state
    // lists for itself.
    registerRecord<AnimatorLayer>("AnimatorLayer")
        .field<&AnimatorLayer::name>("name")
        .field<&AnimatorLayer::weight>("weight")
        .field<&AnimatorLayer::mask>("mask")
        .field<&AnimatorLayer::ikPass>("ikPass")
        .field<&AnimatorLayer::defaultState>("defaultState")
        .field<&AnimatorLayer::states>("states")
        .field<&AnimatorLayer::anyStateTransitions>("anyStateTransitions");
    registerAsset<AnimatorController>("AnimatorController")
        .field<&AnimatorController::parameters>("parameters")
        .field<&AnimatorController::layers>("layers");
}
}  // namespace

// The only way into this registration, since both helpers are local to the file. The data types go
// first, and the Animator component, whose `controller` and `avatar` settings build on them, goes
// last.
void registerAnimationTypes() {
    registerClipTypes();
    registerControllerTypes();
    registerEnum<AnimatorUpdateMode>("AnimatorUpdateMode", {{"Normal", AnimatorUpdateMode::Normal},
                                                            {"AnimatePhysics", AnimatorUpdateMode::AnimatePhysics},
                                                            {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    // The two methods are registered as SetTrigger and ResetTrigger, while their C++ names start
    // in lower case, so a lookup by name has to use the registered spelling. A further Animator
    // setting needs its own line here to be reachable by name.
    registerType<Animator>("Animator")
        .field<&Animator::controller>("controller")
        .field<&Animator::avatar>("avatar")
        .field<&Animator::applyRootMotion>("applyRootMotion")
        .field<&Animator::updateMode>("updateMode")
        .field<&Animator::speed>("speed")
        .method<&Animator::setTrigger>("SetTrigger")
        .method<&Animator::resetTrigger>("ResetTrigger");
}

}  // namespace eng
