#pragma once
// The humanoid generator's key poses for everything but walking and fighting: aiming and firing, picking
// up, flinching, falling dead and getting up, getting into and out of cars and onto motorcycles, and the
// agents' and snipers' idles. A vehicle stands to the figure's right (+X) while it gets in: the driver's
// door is on the car's left, and the figure walks to the door handle facing the car's front.
#include <cmath>

#include "make_humanoid_pose.h"

namespace humanoid {

// A stance: the hips placed and turned, both ankles reached, the arms hanging.
inline Pose planted(Vec3 hips, Quat hipsTurn, Vec3 leftAnkle, Vec3 rightAnkle) {
    Pose p;
    p.hips = hips;
    p[HumanBone::Hips] = hipsTurn;
    reachLeg(p, Side::Left, leftAnkle, 0);
    reachLeg(p, Side::Right, rightAnkle, 0);
    setArm(p, Side::Left, kArmsDown);
    setArm(p, Side::Right, kArmsDown);
    return p;
}

// Bends the trunk above the hips: pitch forward, yaw to the right, roll to the left (degrees, shared out
// over the spine so it curves).
inline void bendTrunk(Pose& p, float pitch, float yaw = 0, float roll = 0) {
    p[HumanBone::Spine] = e(pitch * 0.4f, yaw * 0.3f, roll * 0.4f);
    p[HumanBone::Chest] = e(pitch * 0.35f, yaw * 0.35f, roll * 0.35f);
    p[HumanBone::UpperChest] = e(pitch * 0.25f, yaw * 0.35f, roll * 0.25f);
}

// Elbow directions for reachArm (root space).
inline Vec3 elbowDownOut(Side s) { return {sign(s) * 0.6f, -1, -0.2f}; }
inline Vec3 elbowOut(Side s) { return {sign(s), -0.3f, -0.3f}; }

// --- Guns ----------------------------------------------------------------------------------------------

// A pistol held out in both hands at chin height. `kick` (0..1) throws the hands up and back as it fires.
inline Pose pistolAim(float breath, float kick) {
    Pose p = planted({0, 0.9f, 0}, e(0, 10), {-0.13f, kAnkleHeight, 0.08f}, {0.13f, kAnkleHeight, -0.1f});
    bendTrunk(p, 4 - 3 * kick - breath, -10);
    p[HumanBone::Head] = e(4 - 4 * kick);
    const Vec3 grip{0.03f, 1.43f + 0.004f * breath + 0.05f * kick, 0.5f - 0.05f * kick};
    const Quat hand = e(-90 - 28 * kick, 0, 0);
    reachArm(p, Side::Right, grip, elbowDownOut(Side::Right), hand);
    reachArm(p, Side::Left, grip + Vec3{-0.045f, -0.03f, -0.01f}, elbowDownOut(Side::Left), hand * e(0, 0, -40));
    return p;
}

// A rifle shouldered, the cheek on the stock: the right hand on the grip, the left under the handguard.
// `kick` (0..1) pushes the shoulder back as it fires.
inline Pose rifleAimUpper(Pose p, float breath, float kick) {
    bendTrunk(p, 6 - 4 * kick - breath, -14);
    p[HumanBone::Neck] = e(4, 0, -4);
    p[HumanBone::Head] = e(8 - 3 * kick, 6, -8);
    // The hands are placed from the upper chest, so the same hold serves standing and kneeling.
    const Vec3 chest = placed(p, HumanBone::UpperChest).position;
    const Vec3 back{0, 0.015f * kick + 0.004f * breath, -0.04f * kick};
    const Quat hand = e(-90 - 10 * kick, 0, 0);
    reachArm(p, Side::Right, chest + Vec3{0.13f, 0.03f, 0.27f} + back, elbowOut(Side::Right), hand * e(0, 0, 20));
    reachArm(p, Side::Left, chest + Vec3{0.02f, 0.04f, 0.5f} + back, elbowDownOut(Side::Left), hand * e(0, 0, -70));
    return p;
}
inline Pose rifleAim(float breath, float kick) {
    return rifleAimUpper(
        planted({0, 0.89f, 0}, e(0, 14), {-0.14f, kAnkleHeight, 0.12f}, {0.14f, kAnkleHeight, -0.12f}), breath,
        kick);
}

// --- Picking up --------------------------------------------------------------------------------------------

// Squatting with the right hand at the ground in front, the left on the knee.
inline Pose reachDown() {
    Pose p = planted({0, 0.5f, -0.12f}, e(30), {-0.15f, kAnkleHeight, 0.08f}, {0.16f, kAnkleHeight, -0.1f});
    bendTrunk(p, 30, -10);
    p[HumanBone::Head] = e(-14);
    reachArm(p, Side::Right, {0.2f, 0.2f, 0.42f}, elbowOut(Side::Right), e(-20));
    reachArm(p, Side::Left, {-0.16f, 0.5f, 0.28f}, elbowOut(Side::Left), e(-60));
    return p;
}

// --- Hits and deaths -----------------------------------------------------------------------------------

// Jolted by a blow that pushes the body toward `push` (root space, x and z in -1..1): the trunk bends with
// the push, the head lags behind it, the arm on the struck side pulls in and the other flies out.
inline Pose flinch(Vec3 push) {
    Pose p = planted(Vec3{0, 0.87f, 0} + push * 0.07f, Quat::identity(), {-0.12f, kAnkleHeight, 0.03f},
                     {0.12f, kAnkleHeight, -0.03f});
    bendTrunk(p, 24 * push.z, 0, -20 * push.x);
    p[HumanBone::Neck] = e(-10 * push.z, 0, 8 * push.x);
    p[HumanBone::Head] = e(-18 * push.z, 0, 12 * push.x);
    const float swing = 32 * push.z;  // arms fly back when pushed forward
    const auto arm = [&](Side s) {
        const float away = -sign(s) * push.x;  // > 0: pushed away from this side, so it was struck
        return ArmPose{{3 + swing, 0, away > 0 ? 4 : -10 - 40 * std::max(0.0f, -away)},
                       {away > 0 ? -70.0f : -25.0f, 0, 0},
                       {}};
    };
    setArm(p, Side::Left, arm(Side::Left));
    setArm(p, Side::Right, arm(Side::Right));
    return p;
}

// Lying on the back, the feet toward +Z and the hips `hipsZ` along it, the arms spread on the ground.
inline Pose supine(float hipsZ) {
    Pose p;
    p.hips = {0, 0.14f, hipsZ};
    p[HumanBone::Hips] = e(-90, 0, 4);
    p[HumanBone::Spine] = e(-2);
    p[HumanBone::Neck] = e(10);  // the chin toward the chest keeps the back of the head on the ground
    p[HumanBone::Head] = e(4, 30);
    p[HumanBone::LeftUpperLeg] = e(-6, 0, -8);
    p[HumanBone::LeftLowerLeg] = e(8);
    p[HumanBone::RightUpperLeg] = e(-14, 0, 10);
    p[HumanBone::RightLowerLeg] = e(24);
    p[HumanBone::LeftFoot] = e(20);
    p[HumanBone::RightFoot] = e(16);
    setArm(p, Side::Left, {{6, 0, -72}, {-15, 0, 0}, {}});
    setArm(p, Side::Right, {{4, 0, -40}, {-30, 0, 0}, {}});
    return p;
}

// Lying face down, the head toward +Z and the hips `hipsZ` along it, the face turned aside, the toes
// pointed and the arms along the body.
inline Pose prone(float hipsZ) {
    Pose p;
    p.hips = {0, 0.12f, hipsZ};
    p[HumanBone::Hips] = e(88, 0, -3);
    p[HumanBone::Spine] = e(-3);
    p[HumanBone::Neck] = e(-10);
    p[HumanBone::Head] = e(-10, 65);
    p[HumanBone::LeftUpperLeg] = e(4, 0, -6);
    p[HumanBone::RightUpperLeg] = e(2, 0, 9);
    p[HumanBone::RightLowerLeg] = e(14);
    p[HumanBone::LeftFoot] = e(55);
    p[HumanBone::RightFoot] = e(50);
    // Lying face down the arms' forward swing would go into the ground: they lie back along the body.
    setArm(p, Side::Left, {{10, 0, -22}, {-4, 0, 0}, {}});
    setArm(p, Side::Right, {{14, 0, -48}, {-6, 0, 0}, {}});
    return p;
}

// Down on the right knee with the left foot planted ahead, the trunk upright.
inline Pose kneeling() {
    Pose p;
    p.hips = {0, 0.57f, -0.05f};
    p[HumanBone::Hips] = e(4, 12);
    reachLeg(p, Side::Left, {-0.14f, kAnkleHeight, 0.32f}, 0);
    reachLeg(p, Side::Right, ankleFromToes({0.14f, 0.02f, -0.5f}, 65), 65);
    setArm(p, Side::Left, kArmsDown);
    setArm(p, Side::Right, kArmsDown);
    return p;
}

// --- Getting up ---------------------------------------------------------------------------------------

// From the belly: hands under the shoulders, press up, knees under the hips, one foot forward, stand.
inline std::vector<std::pair<float, Pose>> getUpFromBelly() {
    Pose press = prone(0);
    press.hips.y = 0.14f;
    press[HumanBone::Spine] = e(-12);
    press[HumanBone::Chest] = e(-14);
    press[HumanBone::Head] = e(-20);
    reachArm(press, Side::Left, {-0.24f, 0.1f, 0.5f}, {-1, 0.6f, 0}, e(0, 0, 0));
    reachArm(press, Side::Right, {0.24f, 0.1f, 0.5f}, {1, 0.6f, 0}, e(0, 0, 0));
    Pose fours;
    fours.hips = {0, 0.56f, -0.08f};
    fours[HumanBone::Hips] = e(70);
    reachLeg(fours, Side::Left, ankleFromToes({-0.12f, 0.02f, -0.62f}, 80), 80);
    reachLeg(fours, Side::Right, ankleFromToes({0.12f, 0.02f, -0.6f}, 80), 80);
    fours[HumanBone::Spine] = e(6);
    fours[HumanBone::Head] = e(-40);
    reachArm(fours, Side::Left, {-0.2f, 0.16f, 0.42f}, {-0.3f, 0, -1});
    reachArm(fours, Side::Right, {0.2f, 0.16f, 0.42f}, {0.3f, 0, -1});
    Pose kneel = kneeling();
    kneel[HumanBone::Spine] = e(16);
    setArm(kneel, Side::Left, {{-40, 10, -10}, {-40, 0, 0}, {}});
    return {{0, prone(0)}, {0.35f, press}, {0.9f, fours}, {1.4f, kneel}, {2.1f, standing()}};
}

// From the back (lying as a backward death leaves the body, the feet at the root): sit up, feet in,
// squat over them, stand.
inline std::vector<std::pair<float, Pose>> getUpFromBack() {
    Pose sit = planted({0, 0.15f, -0.35f}, e(-12), {-0.13f, kAnkleHeight, 0.42f}, {0.13f, kAnkleHeight, 0.3f});
    bendTrunk(sit, 20);
    reachArm(sit, Side::Left, {-0.26f, 0.12f, -0.55f}, {-0.4f, 0, -1}, e(-10));
    reachArm(sit, Side::Right, {0.26f, 0.12f, -0.55f}, {0.4f, 0, -1}, e(-10));
    // The hips tip back so the knees come up (a leg's knee bends toward the hips' front).
    Pose tuckIn = planted({0, 0.17f, -0.3f}, e(-35), {-0.14f, kAnkleHeight, 0.05f}, {0.14f, kAnkleHeight, 0.0f});
    bendTrunk(tuckIn, 80);
    reachArm(tuckIn, Side::Right, {0.34f, 0.12f, -0.28f}, {1, 0, -0.6f}, e(-10));
    setArm(tuckIn, Side::Left, {{-60, 0, -10}, {-50, 0, 0}, {}});
    Pose squat = planted({0, 0.45f, -0.1f}, e(38), {-0.14f, kAnkleHeight, 0.05f}, {0.14f, kAnkleHeight, 0.0f});
    bendTrunk(squat, 22);
    setArm(squat, Side::Left, {{-55, 0, -12}, {-40, 0, 0}, {}});
    setArm(squat, Side::Right, {{-55, 0, -12}, {-40, 0, 0}, {}});
    Pose rise = planted({0, 0.78f, -0.03f}, e(16), {-0.12f, kAnkleHeight, 0.03f}, {0.12f, kAnkleHeight, 0.0f});
    bendTrunk(rise, 10);
    return {{0, supine(-0.35f)}, {0.5f, sit}, {1.05f, tuckIn}, {1.5f, squat}, {1.95f, rise}, {2.4f, standing()}};
}

// --- Cars ---------------------------------------------------------------------------------------------

// Seated at the wheel, the hips above the root; `steer` turns the hands on the wheel.
inline Pose seated(float steer) {
    Pose p;
    p.hips = {0, 0.5f, 0};
    p[HumanBone::Hips] = e(-10);
    reachLeg(p, Side::Left, {-0.14f, kAnkleHeight, 0.48f}, -15);
    reachLeg(p, Side::Right, {0.14f, kAnkleHeight, 0.5f}, -20);
    p[HumanBone::Spine] = e(4);
    p[HumanBone::Chest] = e(4);
    p[HumanBone::Head] = e(2, steer * 0.5f);
    setArm(p, Side::Left, {{-58, 12, -6 + steer}, {-40, 0, 0}, {}});
    setArm(p, Side::Right, {{-58, 12, -6 - steer}, {-40, 0, 0}, {}});
    return p;
}

// Standing at the door, the right hand on its handle.
inline Pose atHandle() {
    Pose p = standing(0.9f, 0.12f, 0.04f, -0.02f);
    bendTrunk(p, 6, 18, -6);
    reachArm(p, Side::Right, {0.38f, 0.98f, 0.16f}, elbowDownOut(Side::Right), e(-70, 0, 90));
    return p;
}
// A step back and to the left, the door swung open on the right hand.
inline Pose doorPulled() {
    Pose p = planted({-0.06f, 0.88f, -0.06f}, e(0, 10), {-0.24f, kAnkleHeight, -0.18f}, {0.1f, kAnkleHeight, 0.04f});
    bendTrunk(p, 4, 24, 4);
    reachArm(p, Side::Right, {0.08f, 1.0f, 0.46f}, elbowDownOut(Side::Right), e(-80, 0, 90));
    return p;
}

// Leaning into the car, both hands on the driver.
inline Pose grabDriver() {
    Pose p = planted({0.06f, 0.86f, 0.02f}, e(6, 30), {-0.12f, kAnkleHeight, -0.06f}, {0.22f, kAnkleHeight, 0.08f});
    bendTrunk(p, 24, 30, -16);
    p[HumanBone::Head] = e(0, 10);
    reachArm(p, Side::Left, {0.5f, 1.1f, 0.3f}, elbowDownOut(Side::Left), e(-80, 90));
    reachArm(p, Side::Right, {0.58f, 1.02f, 0.05f}, elbowDownOut(Side::Right), e(-80, 90));
    return p;
}
// Hauled back and round to the left, flinging the driver out behind.
inline Pose flingDriver() {
    Pose p = planted({-0.08f, 0.84f, -0.1f}, e(0, -30), {-0.28f, kAnkleHeight, -0.2f}, {0.08f, kAnkleHeight, 0.06f});
    bendTrunk(p, -8, -40, 10);
    p[HumanBone::Head] = e(0, -20);
    reachArm(p, Side::Left, {-0.42f, 1.0f, -0.35f}, elbowDownOut(Side::Left), e(-80, -90));
    reachArm(p, Side::Right, {-0.2f, 1.05f, -0.1f}, elbowDownOut(Side::Right), e(-80, -90));
    return p;
}

// Ducking in: the head down under the roof, the right leg going in first.
inline Pose duckIn() {
    Pose p;
    p.hips = {0.04f, 0.74f, 0};
    p[HumanBone::Hips] = e(8, 0, 6);
    reachLeg(p, Side::Left, {-0.12f, kAnkleHeight, 0}, 0);
    reachLeg(p, Side::Right, {0.34f, 0.3f, 0.28f}, -10);
    bendTrunk(p, 26, 0, -14);
    p[HumanBone::Head] = e(10);
    reachArm(p, Side::Left, {-0.25f, 1.05f, 0.3f}, elbowDownOut(Side::Left), e(-90));
    setArm(p, Side::Right, {{-50, 0, -20}, {-40, 0, 0}, {}});
    return p;
}

// Seated, the left hand out on the open door.
inline Pose seatedReachingDoor() {
    Pose p = seated(0);
    bendTrunk(p, 6, -20, 12);
    p[HumanBone::Head] = e(0, -30);
    reachArm(p, Side::Left, {-0.52f, 0.95f, 0.3f}, elbowDownOut(Side::Left), e(-90, 0, -90));
    return p;
}

// Half out of the seat, the left foot on the road.
inline Pose steppingOut() {
    Pose p;
    p.hips = {-0.05f, 0.62f, 0};
    p[HumanBone::Hips] = e(-2, -30, -6);
    reachLeg(p, Side::Left, {-0.42f, kAnkleHeight, 0.22f}, 0);
    reachLeg(p, Side::Right, {0.16f, 0.22f, 0.42f}, -10);
    bendTrunk(p, 24, 0, 10);
    p[HumanBone::Head] = e(12, -10);
    reachArm(p, Side::Left, {-0.5f, 1.0f, 0.42f}, elbowDownOut(Side::Left), e(-90, 0, -90));
    setArm(p, Side::Right, {{-40, 0, -10}, {-40, 0, 0}, {}});
    return p;
}

// Standing beside the car, pushing the open door shut with the right hand.
inline Pose pushingDoor(float reach) {
    Pose p = standing(0.9f, 0.12f, 0.0f, 0.02f);
    bendTrunk(p, 8, 10 + 10 * reach, -8 * reach);
    reachArm(p, Side::Right, {0.12f + 0.26f * reach, 1.0f, 0.42f - 0.2f * reach}, elbowDownOut(Side::Right),
             e(-90, 0, 90));
    return p;
}

// --- Motorcycles -------------------------------------------------------------------------------------

// Astride the seat, the feet on the pegs and the hands on the bars; `lean` rolls the body into a turn.
inline Pose astride(float lean) {
    Pose p;
    p.hips = {0, 0.8f, 0};
    p[HumanBone::Hips] = e(12, 0, -lean);
    reachLeg(p, Side::Left, {-0.2f, 0.36f, 0.12f}, -10);
    reachLeg(p, Side::Right, {0.2f, 0.36f, 0.12f}, -10);
    bendTrunk(p, 20, 0, -lean * 0.3f);
    p[HumanBone::Head] = e(-16, 0, lean * 0.5f);
    reachArm(p, Side::Left, {-0.3f, 1.04f, 0.5f}, elbowOut(Side::Left), e(-90, 0, -80));
    reachArm(p, Side::Right, {0.3f, 1.04f, 0.5f}, elbowOut(Side::Right), e(-90, 0, 80));
    return p;
}

// Standing at the motorcycle's left with the right leg swung high over its seat, the hands on the bars.
inline Pose legOver() {
    Pose p;
    p.hips = {0.08f, 0.92f, 0};
    p[HumanBone::Hips] = e(10, 0, 12);
    reachLeg(p, Side::Left, {-0.1f, kAnkleHeight, 0}, 0);
    reachLeg(p, Side::Right, {0.46f, 0.78f, -0.24f}, 10);
    bendTrunk(p, 18, 0, -16);
    reachArm(p, Side::Left, {0.02f, 1.04f, 0.5f}, elbowOut(Side::Left), e(-90, 0, -80));
    reachArm(p, Side::Right, {0.52f, 1.04f, 0.5f}, elbowOut(Side::Right), e(-90, 0, 80));
    return p;
}
inline Pose handsOnBars() {
    Pose p = standing(0.9f, 0.11f, 0, 0);
    bendTrunk(p, 12, 10, -6);
    reachArm(p, Side::Left, {0.02f, 1.04f, 0.5f}, elbowOut(Side::Left), e(-90, 0, -80));
    reachArm(p, Side::Right, {0.52f, 1.04f, 0.5f}, elbowOut(Side::Right), e(-90, 0, 80));
    return p;
}
inline std::vector<std::pair<float, Pose>> bikeGetOn() {
    return {{0, standing()}, {0.35f, handsOnBars()}, {0.75f, legOver()}, {1.2f, astride(0)}};
}

// --- Reactions and idles ------------------------------------------------------------------------------

// Startled: a small hop back, the hands up before the chest, the head pulled back.
inline Pose startled() {
    Pose p = planted({0, 0.93f, -0.06f}, e(-4), {-0.14f, 0.1f, 0.0f}, {0.14f, 0.1f, -0.06f});
    bendTrunk(p, -10);
    p[HumanBone::Head] = e(-14);
    reachArm(p, Side::Left, {-0.12f, 1.3f, 0.34f}, elbowDownOut(Side::Left), e(-120));
    reachArm(p, Side::Right, {0.12f, 1.32f, 0.32f}, elbowDownOut(Side::Right), e(-120));
    return p;
}

// Crouched with the back to a cover, the rifle held low across the body.
inline Pose coverCrouch(float breath, float glance) {
    Pose p;
    p.hips = {0, 0.58f + 0.004f * breath, 0.04f};
    p[HumanBone::Hips] = e(6);
    reachLeg(p, Side::Left, {-0.16f, kAnkleHeight, 0.24f}, 0);
    reachLeg(p, Side::Right, {0.16f, kAnkleHeight, 0.14f}, 0);
    bendTrunk(p, 4 - breath, glance * 0.3f);
    p[HumanBone::Head] = e(-4, glance * 0.7f);
    reachArm(p, Side::Right, {0.1f, 0.95f, 0.3f}, elbowDownOut(Side::Right), e(-60, -30));
    reachArm(p, Side::Left, {-0.12f, 1.05f, 0.48f}, elbowDownOut(Side::Left), e(-60, 0, -80));
    return p;
}

// Kneeling with the rifle: held at rest across the thigh, or shouldered and aimed.
inline Pose sniperRest(float breath, float glance) {
    Pose p = kneeling();
    bendTrunk(p, 6 - breath, glance * 0.3f);
    p[HumanBone::Head] = e(2, glance * 0.7f);
    reachArm(p, Side::Right, {0.16f, 0.8f, 0.22f}, elbowDownOut(Side::Right), e(-60, -30));
    reachArm(p, Side::Left, {-0.12f, 0.75f, 0.48f}, elbowDownOut(Side::Left), e(-80, 0, -80));
    return p;
}
inline Pose sniperAim(float breath) { return rifleAimUpper(kneeling(), breath, 0); }

}  // namespace humanoid
