// The player's death: detected at the start of a frame's step once Health has run out (so whatever set it
// during the last frame, a hit or a "DeadZone", kills at this check), also while the locomotion is locked,
// then the dead pose every frame after. With RagdollWhenDie the body goes limp and stays so: the get-up
// delay is far beyond any play time.
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "platform/time/time.h"
#include "player/advanced_ragdoll_controller.h"
#include "player/cam_pivot_controller.h"
#include "player/locomotion_math.h"
#include "player/third_person_controller.h"

namespace game {
namespace {

constexpr float kDeathTimeScale = 0.1f;
constexpr float kDeathSlowDownLength = 4;
constexpr float kDeathSlowMotionSeconds = 1.6f;  // scaled time until the rig's slow motion ends
constexpr float kDeadBodyGetUpSeconds = 900;

}  // namespace

void ThirdPersonController::detectDeath() {
    if (Health > 0 || IsDead) return;
    anim->setTrigger("die");
    if (CamPivotController* rig = MyPivotCamera.get(); rig && SlowmotionWhenDie) {
        rig->SlowDownFactor = kDeathTimeScale;
        rig->SlowDownLenght = kDeathSlowDownLength;
        eng::Time::setTimeScale(kDeathTimeScale);
        eng::Time::setFixedDeltaTime(kDeathTimeScale * eng::Time::kDefaultFixedDeltaTime);
        rig->invoke("DisableSlowmotion", kDeathSlowMotionSeconds);
    }
    if (AdvancedRagdollController* ragdoll = advancedRagdollController.get(); ragdoll && RagdollWhenDie) {
        ragdoll->State = RagdollState::Ragdolled;
        ragdoll->TimeToGetUp = kDeadBodyGetUpSeconds;
    }
    IsAiming = false;  // the camera leaves the sight and the HUD its scope
    IsDead = true;
}

// The body falls where it stands: upright, solid, under gravity, keeping only its vertical speed.
void ThirdPersonController::holdDeadPose() {
    WallInFront = InverseKinematics = IsRolling = IsDriving = Shot = IsArmed = false;
    CanMove = IsRunning = IsCrouched = IsJumping = IsGrounded = false;
    Health = 0;
    anim->setLayerWeight(1, 0);
    transform().setRotation(headingOnly(transform().rotation()));
    setSeated(false);
    rb->setVelocity(transform().up() * rb->velocity().y);
}

}  // namespace game
