/*
 * Drives a car from the keyboard. The fixed update reads the keys and sets torque, brake and
 * steering on the wheels found at or below this object; the frame update then places each wheel's
 * first child at the wheel's computed pose. The wheels are searched for anew on each pass, so
 * added or removed ones need no registration.
 */
#include "platform/physics/test_car_driver.h"

#include "platform/input/input.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/object.h"

namespace eng {
namespace {

// Opposite keys held together cancel to 0, and holding a letter and its arrow still gives 1.
float keyAxis(KeyCode negative, KeyCode negativeArrow, KeyCode positive, KeyCode positiveArrow) {
    const bool minus = Input::getKey(negative) || Input::getKey(negativeArrow);
    const bool plus = Input::getKey(positive) || Input::getKey(positiveArrow);
    return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
}

// Walks the whole subtree depth first, parents before children, taking at most one wheel per
// object.
void collectWheels(const Transform& t, std::vector<WheelCollider*>& out) {
    if (auto* wheel = t.gameObject().getComponent<WheelCollider>()) out.push_back(wheel);
    for (const Transform* child : t.children()) collectWheels(*child, out);
}

}  // namespace

std::vector<WheelCollider*> TestCarDriver::wheels() const {
    std::vector<WheelCollider*> out;
    collectWheels(transform(), out);
    return out;
}

void TestCarDriver::fixedUpdate() {
    const float throttle = keyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    const float steer = keyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    const bool braking = Input::getKey(KeyCode::Space);
    for (WheelCollider* wheel : wheels()) {
        wheel->setMotorTorque(throttle * motorTorque);
        wheel->setBrakeTorque(braking ? brakeTorque : 0);
        // A wheel counts as front when its local z is above 0; others keep their steer angle
        // untouched.
        const bool front = transform().inverseTransformPoint(wheel->transform().position()).z > 0;
        if (front) wheel->setSteerAngle(steer * maxSteerAngle);
    }
}

void TestCarDriver::update() {
    for (WheelCollider* wheel : wheels()) {
        const auto& children = wheel->transform().children();
        // A wheel without children has nothing to place.
        if (children.empty()) continue;
        Vec3 position;
        Quat rotation;
        wheel->getWorldPose(position, rotation);
        children.front()->setPositionAndRotation(position, rotation);
    }
}

}  // namespace eng
