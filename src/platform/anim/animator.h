#pragma once
// Animator: plays an AnimatorController on the bones below its object. The AnimationSystem advances it
// once per frame in the animation pass (or once per physics step with AnimatePhysics): state machines step
// and cross-fade, the pose is written to the bone transforms, clip events call methods by name on this
// object, root motion is applied or handed to the object's onAnimatorMove, and layers with an IK pass call
// onAnimatorIK(layer) and solve the goals set there. A disabled animator keeps its last pose.
//
// Names that do not exist (parameters, states, event methods) log one warning per name and are ignored.
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/avatar.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace eng {

class AnimationSystem;
class Transform;

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

struct AnimatorStateInfo {
    std::string_view name;  // empty when there is no such state (no next state outside a transition)
    std::string_view tag;
    float normalizedTime = 0;  // the integer part counts loops
    float length = 0;          // seconds of one pass
    float speed = 1;
    bool loop = false;
    bool isName(std::string_view n) const { return !name.empty() && name == n; }
    bool isTag(std::string_view t) const { return !name.empty() && tag == t; }
};

// One clip of a state's motion and its share of the state's pose.
struct ClipWeight {
    const AnimationClip* clip = nullptr;
    float weight = 0;
    float timeScale = 1;
};

class Animator : public Component {
public:
    // Keeps the state's time when it is already playing, else starts it at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Asset<AnimatorController> controller;
    Asset<Avatar> avatar;
    // On: root motion moves this object, and onAnimatorMove still sees the deltas; off: only the deltas.
    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    void onEnable() override;
    void onDisable() override;

    // --- Parameters ---
    bool hasParameter(std::string_view name) const;
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);    // stays set until a transition uses it
    void resetTrigger(std::string_view name);

    // --- States. layer -1: the first layer that has the state; names may be "Layer.State" ---
    bool hasState(int layer, std::string_view state) const;  // never logs
    void play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    // A cross-fade to the state already playing restarts it, fading from the old pass.
    void crossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedOffset = 0);
    void crossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float offsetSeconds = 0);
    AnimatorStateInfo currentStateInfo(int layer) const;
    AnimatorStateInfo nextStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    int layerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }
    int layerIndex(std::string_view name) const;  // -1 when there is none
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // --- Root motion of the last evaluation ---
    Vec3 deltaPosition() const { return deltaPosition_; }  // world space
    Quat deltaRotation() const { return deltaRotation_; }  // in the object's own axes: new = old * delta
    Vec3 rootPosition() const { return rootPosition_; }    // where root motion takes the object
    Quat rootRotation() const { return rootRotation_; }

    // --- Humanoid ---
    Transform* boneTransform(HumanBone bone) const;
    Vec3 bodyPosition() const;  // the hips, in world space
    void setBodyPosition(Vec3 position);  // inside onAnimatorIK: moves the hips before the limbs are solved
    // IK goals, valid inside onAnimatorIK; each pass starts from the animated pose with weights 0.
    void setIKPosition(AvatarIKGoal goal, Vec3 position);
    void setIKRotation(AvatarIKGoal goal, Quat rotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    Vec3 getIKPosition(AvatarIKGoal goal) const;
    Quat getIKRotation(AvatarIKGoal goal) const;
    void setIKHintPosition(AvatarIKHint hint, Vec3 position);
    void setIKHintPositionWeight(AvatarIKHint hint, float weight);
    void setLookAtPosition(Vec3 position);
    // clamp 0 lets the look turn all the way round, 1 keeps it straight ahead. There are no eye bones on
    // our skeletons, so the eyes' share has no effect.
    void setLookAtWeight(float weight, float body = 0, float head = 1, float eyes = 0, float clamp = 0.5f);

    // Rebuilds the bindings after the bones changed (done by itself for a new controller or avatar).
    void rebind();

    // One frame of `dt` seconds: the animation system calls it; tools that pose a character without a
    // frame loop (a clip viewer, a baker) may too.
    void advance(float dt);

private:
    friend class AnimationSystem;
    struct Playing {
        int state = -1;
        float time = 0;      // normalised
        float previous = 0;  // normalised time before this frame's step
    };
    struct LayerRun {
        Playing current, next;
        float fadeSeconds = 0, fadeElapsed = 0;
        float weight = 1;
        std::vector<char> mask;  // per binding
    };
    // Bones are held by handle: a bone removed (a prop shot off, a limb cut loose) is skipped from then on.
    struct Binding {
        Handle target;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale{1, 1, 1};
    };
    struct ClipBinding {
        const AnimationClip* clip = nullptr;
        std::vector<int> trackBinding;  // per track: the binding it writes, or -1
        std::vector<int> curveParameter;  // per float curve: the float parameter it drives, or -1
    };
    struct Blend {  // one binding's pose sum inside a layer
        Vec3 position, scale;
        Quat rotation{0, 0, 0, 0};
        float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
    };
    struct ParameterValue {
        float number = 0;  // float and int values
        bool flag = false;  // bool and trigger values
    };
    struct IKGoal {
        Vec3 position;
        Quat rotation;
        float positionWeight = 0, rotationWeight = 0;
        Vec3 hint;
        float hintWeight = 0;
    };

    void ensureBound();
    Transform* bone(HumanBone part) const;
    Transform* resolve(Handle h) const;
    bool boundLayer(int layer) const { return layer >= 0 && layer < static_cast<int>(layers_.size()); }
    bool warnOnce(std::string_view kind, std::string_view name) const;
    int findParameter(std::string_view name, AnimatorParameterType type, bool warn) const;
    bool findState(int layer, std::string_view name, int& layerOut, int& stateOut) const;
    const AnimatorState* stateOf(int layer, const Playing& p) const;
    int boundParameter(std::string_view name, AnimatorParameterType type) const;  // -1: none or unbound
    AnimatorStateInfo info(int layer, const Playing& p) const;
    int motionClips(const AnimatorState& state, ClipWeight* out) const;
    float stateLength(const AnimatorState& state) const;
    const ClipBinding* clipBinding(const AnimationClip* clip) const;
    int addBinding(const std::string& path, const std::vector<std::string>& oldPaths,
                   const std::vector<Binding>& oldBindings);
    void startFade(int layer, int state, float seconds, float offset);

    void step(int layer, float dt);
    void stepPlaying(const AnimatorState& state, Playing& p, float dt) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitReached(const AnimatorTransition& t, const Playing& p) const;
    void consumeTriggers(const AnimatorTransition& t);
    bool tryTransitions(int layer);
    void accumulate(int layer, const Playing& p, float weight, bool rootMotion);
    void addRootMotion(const AnimationClip& clip, float from, float to, float weight);
    void queueEvents(const AnimationClip& clip, float from, float to);
    void writePose();
    void deliverRootMotion();
    void fireEvents();
    void runIK(int layer);
    void solveIK();

    // Bindings and scratch, made by rebind so a steady frame allocates nothing.
    AnimationSystem* system_ = nullptr;
    const AnimatorController* bound_ = nullptr;
    const Avatar* boundAvatar_ = nullptr;
    std::vector<LayerRun> layers_;
    std::vector<Binding> bindings_;
    std::vector<std::string> bindingPaths_;
    std::vector<ClipBinding> clips_;
    std::vector<Blend> blend_;
    std::vector<Vec3> posePosition_, poseScale_;
    std::vector<Quat> poseRotation_;
    std::vector<ParameterValue> parameters_;
    std::vector<float> curveSum_, curveWeight_;
    std::vector<const AnimationEvent*> pendingEvents_;
    mutable std::vector<ClipWeight> weighted_;  // scratch of motionClips, sized by rebind
    mutable std::vector<std::string> warned_;
    std::array<Handle, kHumanBoneCount> bones_{};

    Vec3 deltaPosition_;
    Quat deltaRotation_;
    Vec3 localDelta_;
    Quat localTurn_;
    Vec3 rootPosition_;
    Quat rootRotation_;
    std::array<IKGoal, 4> goals_{};
    Vec3 lookAtPosition_;
    float lookWeight_ = 0, lookBody_ = 0, lookHead_ = 1, lookClamp_ = 0.5f;
};

}  // namespace eng
