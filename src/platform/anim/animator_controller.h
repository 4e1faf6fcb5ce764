#pragma once
// AnimatorController: the shared description of how a character animates, a data asset in JSON
// ("anim/<name>.json", {"type": "AnimatorController", ...}): its parameters, and layers of state machines.
// A layer has a weight and an optional mask of bone paths (each path takes its subtree); each state plays a
// clip or a 1D/2D blend tree of clips at a speed, and leaves by transitions whose conditions read the
// parameters. Any-state transitions are checked first, from every state of their layer.
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/math/vec.h"
#include "platform/scene/asset.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;  // If/IfNot read bools and triggers; the rest numbers
    float threshold = 0;
};

struct AnimatorTransition {
    std::string destination;  // a state of the same layer
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;           // normalised time of the source; below 1 it is met in every loop
    float duration = 0.25f;       // the cross-fade
    bool fixedDuration = true;    // duration in seconds, or in the source state's normalised time
    float offset = 0;             // normalised start time of the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

enum class MotionKind { Clip, Blend1D, Blend2D };

struct BlendChild {
    Asset<AnimationClip> clip;
    float threshold = 0;  // 1D trees
    Vec2 position;        // 2D trees
    float timeScale = 1;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float speed = 1;
    MotionKind motion = MotionKind::Clip;
    Asset<AnimationClip> clip;     // MotionKind::Clip
    std::string blendParameter;    // the x parameter of a blend tree
    std::string blendParameterY;   // the y parameter of a 2D tree
    std::vector<BlendChild> children;  // 1D: in any threshold order
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;  // layer 0 always plays at full weight
    std::vector<std::string> mask;  // bone paths, each with its subtree; empty: every bone
    bool ikPass = false;            // calls onAnimatorIK(layer) and solves the goals set there
    std::string defaultState;       // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

}  // namespace eng
