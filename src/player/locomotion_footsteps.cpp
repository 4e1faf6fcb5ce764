// Footsteps per frame: while walking on the ground a timer runs at the blended speed; when it reaches
// MaxFootstepTime the ground's tag picks the clips, one random clip per matching entry.
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/math/mathf.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "player/third_person_controller.h"

namespace game {
namespace {

constexpr float kStepInputThreshold = 0.02f;
constexpr float kGroundRayHeight = 0.5f;
constexpr float kGroundRayLength = 1;

}  // namespace

void ThirdPersonController::playFootsteps(float dt) {
    if (!IsGrounded || IsRolling || IsDriving || !CanMove || FootstepAudioClips.empty()) return;
    if (std::abs(HorizontalX) <= kStepInputThreshold && std::abs(VerticalY) <= kStepInputThreshold) {
        currentFootstepTime = 0;
        return;
    }
    currentFootstepTime += dt * eng::mathf::clamp01(VelocityMultiplier);
    if (currentFootstepTime < MaxFootstepTime) return;

    // Nothing matching (or no ground) leaves the timer up, so the check repeats next frame.
    const eng::Transform& t = transform();
    eng::RaycastHit hit;
    if (!castGroundRay(t.position() + t.up() * kGroundRayHeight, -t.up(), kGroundRayLength, hit) || !hit.gameObject) return;
    const std::string& tag = hit.gameObject->tag();
    eng::AudioSource* source = AudioS.get();
    for (const FootstepAudios& entry : FootstepAudioClips) {
        if (entry.SurfaceTag != tag) continue;
        if (source && !entry.AudioClips.empty()) {
            const int pick = eng::engineRandom(eng::EngineStream::Audio).range(0, static_cast<int>(entry.AudioClips.size()));
            source->playOneShot(entry.AudioClips[static_cast<size_t>(pick)]);
        }
        currentFootstepTime = 0;
    }
}

}  // namespace game
