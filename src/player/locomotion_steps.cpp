// Step assistance per physics step: holds the character down on descending steps and slopes, and lifts
// it onto ledges between StepHeight and FootstepHeight above the feet, just ahead.
#include "platform/math/vec.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "player/third_person_controller.h"

namespace game {
namespace {

constexpr float kDescentRayHeight = 1.5f;
constexpr float kDescentRayAhead = 0.3f;
constexpr float kDescentRayLength = 2;
constexpr float kDescentDrop = 0.05f;  // ground this far below the feet counts as a descent
const eng::Vec3 kHoldDownImpulse{0, -10, 0};
constexpr float kLedgeRise = 0.03f;  // a step hit this far above the feet is a ledge to climb
constexpr float kLiftRate = 3;       // times VelocityMultiplier

}  // namespace

void ThirdPersonController::assistSteps(float dt) {
    eng::Transform& t = transform();
    const eng::Vec3 up = t.up();
    if (IsGrounded && IsMoving && EnableStepCorrection) {
        const eng::Vec3 position = t.position();
        const eng::Vec3 ahead = headingForward();
        eng::RaycastHit below;
        if (castGroundRay(position + up * kDescentRayHeight + ahead * kDescentRayAhead, -up, kDescentRayLength, below) &&
            eng::dot(position - below.point, up) > kDescentDrop)
            rb->addForce(kHoldDownImpulse, eng::ForceMode::Impulse);

        const bool ledge = castGroundRay(position + up * FootstepHeight + ahead * ForwardStepOffset, -up,
                                         FootstepHeight - StepHeight, Step_Hit);
        if (!ledge) Step_Hit = {};
        if (ledge && !AdjustHeight && eng::dot(Step_Hit.point - position, up) > kLedgeRise) AdjustHeight = true;
    }
    if (!AdjustHeight || eng::sqrLength(Step_Hit.point) < 1e-10f) return;
    if (IsGrounded)
        t.setPosition(eng::approach(t.position(), Step_Hit.point + up * ForwardStepOffset, VelocityMultiplier * kLiftRate * dt));
    if (eng::sqrLength(t.position() - Step_Hit.point) < 1e-10f) AdjustHeight = false;
}

}  // namespace game
