// Writes the player's guns as templates, with shot sounds of their own:
//   make_guns [asset folder, default assets]
// For each gun: templates/gun_<stem>.json (the copy carried in the hand), templates/gun_<stem>_pickup.json
// (the copy lying in the level on layer "Weapon" with a collider) and audio/gun_<stem>_shot.wav; plus the
// shared templates/muzzle_flash.json and templates/casing.json. The pistol, assault rifle and shotgun are
// built from boxes; the sniper rifles are the shop's rifle models. Everything is fixed data and a fixed
// seed, so the same files come out on every run.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "flow/rifle_model.h"
#include "platform/audio/wav_format.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/math/vec.h"
#include "platform/render/mesh.h"

namespace {

using eng::Vec3;

// --- Gun data ----------------------------------------------------------------------------------

struct Part {
    const char* name;
    Vec3 position, scale;
    const char* color;
    Vec3 rotation{};  // Euler degrees
};

struct ShotSound {
    float crack;     // share of the sharp, bright attack
    float boom;      // share of the low body
    float bodyHz;    // pitch of the body's thump
    float tail;      // seconds of the echo tail
    float tailLevel; // loudness of the echo against the shot
};

struct GunDesign {
    const char* stem;
    const char* name;
    const char* fireMode;
    const char* aimMode;
    int switchId, positionId;
    int magazine, reserve;
    float fireRate, precision, lossPerShot;
    float recoil, recoilTurn, sliderOffset;
    float cameraFov;
    Vec3 cameraAim;
    std::vector<Part> parts;  // body pieces; the first named "GunSlider" is the slide
    Vec3 muzzle, leftHand;
    int rifleModel = -1;  // the shop's rifle mesh instead of parts
    ShotSound sound{};
};

const char* const kSteel = "#2B2D31";
const char* const kBlack = "#17181A";
const char* const kPolymer = "#3A3C38";
const char* const kWood = "#7A4B27";

std::vector<GunDesign> designs() {
    std::vector<GunDesign> guns;
    guns.push_back({"pistol", "Pistol", "SemiAuto", "CameraApproach", 0, 0, 12, 96, 0.22f, 3.0f, 0.01f,
                    0.05f, 8, 0.03f, 45, {0, 0.08f, -0.25f},
                    {{"Frame", {0, 0.015f, 0.07f}, {0.03f, 0.03f, 0.17f}, kPolymer},
                     {"Grip", {0, -0.045f, 0.0f}, {0.028f, 0.1f, 0.045f}, kPolymer, {-12, 0, 0}},
                     {"Trigger Guard", {0, -0.012f, 0.045f}, {0.008f, 0.025f, 0.04f}, kBlack},
                     {"GunSlider", {0, 0.045f, 0.07f}, {0.032f, 0.03f, 0.18f}, kSteel}},
                    {0, 0.045f, 0.17f}, {-0.02f, -0.05f, 0.01f}, -1, {0.9f, 0.6f, 140, 0.45f, 0.25f}});
    guns.push_back({"assault_rifle", "Assault Rifle", "Auto", "CameraApproach", 1, 1, 30, 180, 0.1f, 2.5f, 0.005f,
                    0.035f, 4, 0.04f, 40, {0, 0.13f, -0.28f},  // eye just over the sight rail
                    {{"Receiver", {0, 0.03f, 0.1f}, {0.05f, 0.075f, 0.34f}, kSteel},
                     {"Stock", {0, 0.01f, -0.2f}, {0.045f, 0.085f, 0.26f}, kPolymer},
                     {"Handguard", {0, 0.04f, 0.36f}, {0.055f, 0.055f, 0.2f}, kPolymer},
                     {"Barrel", {0, 0.045f, 0.54f}, {0.018f, 0.018f, 0.18f}, kBlack},
                     {"Magazine", {0, -0.075f, 0.16f}, {0.032f, 0.15f, 0.06f}, kBlack, {-10, 0, 0}},
                     {"Grip", {0, -0.05f, 0.0f}, {0.03f, 0.09f, 0.04f}, kPolymer, {-15, 0, 0}},
                     {"Sight Rail", {0, 0.08f, 0.12f}, {0.022f, 0.022f, 0.2f}, kBlack},
                     {"GunSlider", {0.03f, 0.05f, 0.14f}, {0.012f, 0.02f, 0.08f}, kBlack}},
                    {0, 0.045f, 0.64f}, {-0.01f, 0.0f, 0.36f}, -1, {1.0f, 0.8f, 110, 0.7f, 0.3f}});
    guns.push_back({"shotgun", "Shotgun", "Shotgun", "CameraApproach", 2, 1, 6, 36, 0.8f, 1.5f, 0.02f,
                    0.12f, 14, 0.08f, 45, {0, 0.11f, -0.28f},  // eye just over the barrel
                    {{"Receiver", {0, 0.03f, 0.08f}, {0.05f, 0.07f, 0.25f}, kSteel},
                     {"Stock", {0, 0.0f, -0.21f}, {0.045f, 0.09f, 0.3f}, kWood, {6, 0, 0}},
                     {"Barrel", {0, 0.05f, 0.46f}, {0.03f, 0.03f, 0.52f}, kSteel},
                     {"Tube", {0, 0.018f, 0.42f}, {0.026f, 0.026f, 0.44f}, kBlack},
                     {"Grip", {0, -0.045f, -0.02f}, {0.03f, 0.08f, 0.04f}, kWood, {-15, 0, 0}},
                     {"GunSlider", {0, 0.018f, 0.32f}, {0.046f, 0.046f, 0.15f}, kWood}},
                    {0, 0.05f, 0.72f}, {0, -0.01f, 0.32f}, -1, {0.7f, 1.3f, 70, 0.9f, 0.35f}});
    // The shop's sniper rifles: names, magazines and scopes follow the shop's stat bars.
    const char* const rifleNames[] = {"Ranger", "Sandstorm", "Woodland", "Titan"};
    const int magazines[] = {5, 5, 8, 4};
    const float fovs[] = {20, 17, 22, 12};
    const float recoils[] = {0.12f, 0.14f, 0.1f, 0.2f};
    for (int model = 0; model < game::kRifleModelCount; ++model) {
        const auto i = static_cast<std::size_t>(model);
        GunDesign gun{"", rifleNames[i], "BoltAction", "Scope", 3 + model, 1, magazines[i], magazines[i] * 6, 1.2f,
                      1.0f, 0.001f, recoils[i], 10 + 2.0f * static_cast<float>(model), 0, fovs[i], {0, 0.12f, 0},
                      {}, {}, {}, model, {1.2f, 0.9f, 85 - 5.0f * static_cast<float>(model), 1.3f, 0.4f}};
        guns.push_back(gun);
    }
    return guns;
}

std::string stemOf(const GunDesign& gun) {
    if (gun.rifleModel < 0) return gun.stem;
    std::string stem = "sniper_";
    for (const char* c = gun.name; *c; ++c) stem += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return stem;
}

// The rifle mesh lies along +X, centred on its bounds; the gun looks along +Z with the right hand at its
// origin, so the model is turned a quarter to the left and moved back until its pistol grip sits at the
// origin. The muzzle is where the rifle's vertices reach farthest forward.
struct RifleFit {
    float gripX;  // where the pistol grip lies along the model (its x)
    Vec3 muzzle, extent, centre;
};

// Where the pistol grip sits along each shop rifle, as a share of its length from the butt.
const float kRifleGripShare[game::kRifleModelCount] = {0.347f, 0.286f, 0.348f, 0.236f};

RifleFit fitRifle(int model) {
    const auto mesh = game::buildRifleMesh(model);
    const eng::Bounds& b = mesh->bounds();
    Vec3 tip{};
    int count = 0;
    for (const Vec3& p : mesh->positions())
        if (p.x > b.max().x - 0.005f) {
            tip = tip + p;
            ++count;
        }
    tip = tip / static_cast<float>(std::max(count, 1));
    const float grip = b.min().x + kRifleGripShare[static_cast<std::size_t>(model)] * b.size().x;
    // Turned -90 degrees about Y: model x becomes gun z, model z becomes gun -x.
    return {grip, {-tip.z, tip.y, tip.x - grip}, {b.size().z, b.size().y, b.size().x},
            {-b.center.z, b.center.y, b.center.x - grip}};
}

// --- JSON text ------------------------------------------------------------------------------------

std::string num(float v) {
    if (std::fabs(v) < 5e-5f) return "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(v));
    std::string s = buffer;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}
std::string vec(Vec3 v) {
    std::string s = "[";
    s.append(num(v.x)).append(", ").append(num(v.y)).append(", ").append(num(v.z)).append("]");
    return s;
}
std::string str(const std::string& text) {
    std::string s = "\"";
    s.append(text).append("\"");
    return s;
}

std::string partObject(const Part& part, const std::string& indent) {
    std::string s = indent + "{\"name\": " + str(part.name);
    if (std::string(part.name) == "GunSlider") s += ", \"id\": \"slider\"";
    s += ", \"position\": " + vec(part.position);
    if (part.rotation.x != 0 || part.rotation.y != 0 || part.rotation.z != 0) s += ", \"rotation\": " + vec(part.rotation);
    s += ", \"scale\": " + vec(part.scale);
    s += ",\n" + indent + " \"components\": [{\"type\": \"PrimitiveMesh\", \"shape\": \"Cube\", \"color\": " +
         str(part.color) + "}]}";
    return s;
}

std::string handTemplate(const GunDesign& gun, const std::string& stem) {
    std::optional<RifleFit> rifle;
    if (gun.rifleModel >= 0) rifle = fitRifle(gun.rifleModel);
    const Vec3 muzzle = rifle ? rifle->muzzle : gun.muzzle;
    const Vec3 leftHand = rifle ? Vec3{-0.01f, -0.02f, muzzle.z * 0.45f} : gun.leftHand;
    const bool hasSlider =
        rifle || std::any_of(gun.parts.begin(), gun.parts.end(), [](const Part& p) { return std::string(p.name) == "GunSlider"; });

    std::string s = "{\n  \"objects\": [\n    {\n      \"name\": " + str(gun.name) + ",\n      \"components\": [\n";
    s += "        {\"type\": \"AudioSource\", \"playOnAwake\": false, \"spatialBlend\": 0.7, \"maxDistance\": 120},\n";
    s += "        {\"type\": \"Weapon\", \"WeaponName\": " + str(gun.name) + ", \"WeaponSwitchID\": " +
         std::to_string(gun.switchId) + ", \"WeaponPositionID\": " + std::to_string(gun.positionId) + ",\n";
    s += "         \"BulletsPerMagazine\": " + std::to_string(gun.magazine) + ", \"BulletsAmounts\": " +
         std::to_string(gun.magazine) + ", \"TotalBullets\": " + std::to_string(gun.reserve) + ",\n";
    s += "         \"Fire_Rate\": " + num(gun.fireRate) + ", \"Precision\": " + num(gun.precision) +
         ", \"LossOfAccuracyPerShot\": " + num(gun.lossPerShot) + ",\n";
    s += "         \"FireMode\": " + str(gun.fireMode) + ", \"AimMode\": " + str(gun.aimMode) +
         ", \"CameraAimingPosition\": " + vec(gun.cameraAim) + ", \"CameraFOV\": " + num(gun.cameraFov);
    if (std::string(gun.aimMode) == "Scope") s += ", \"ScopeTexture\": \"ScopeOverlay\"";
    s += ",\n         \"RecoilForce\": " + num(gun.recoil) + ", \"RecoilForceRotation\": " + num(gun.recoilTurn) +
         ", \"SliderMovementOffset\": " + num(gun.sliderOffset) + ",\n";
    s += "         \"BulletPrefab\": {\"template\": \"templates/bullet_teleport.json\"},\n";
    s += "         \"MuzzleFlashParticlePrefab\": {\"template\": \"templates/muzzle_flash.json\"},\n";
    if (std::string(gun.fireMode) != "Shotgun")
        s += "         \"BulletCasingPrefab\": {\"template\": \"templates/casing.json\"},\n";
    s += "         \"Shoot_Position\": \"muzzle\", \"GunSlider\": " + std::string(hasSlider ? "\"slider\"" : "null") +
         ", \"IK_Position_LeftHand\": \"grip\",\n";
    s += "         \"ShootAudio\": \"audio/gun_" + stem + "_shot.wav\", \"ReloadAudio\": \"audio/reload.wav\"}\n";
    s += "      ],\n      \"children\": [\n";
    if (rifle) {
        s += "        {\"name\": \"Model\", \"position\": " + vec({0, 0, -rifle->gripX}) +
             ", \"rotation\": [0, -90, 0], \"components\": [{\"type\": \"RifleModel\", \"model\": " +
             std::to_string(gun.rifleModel) + "}]},\n";
        // The bolt sits just ahead of the grip, on the right of the receiver.
        s += partObject({"GunSlider", {0.035f, muzzle.y + 0.01f, 0.06f}, {0.02f, 0.015f, 0.05f}, kSteel}, "        ") +
             ",\n";
    } else {
        for (const Part& part : gun.parts) s += partObject(part, "        ") + ",\n";
    }
    s += "        {\"name\": \"Shoot_Position\", \"id\": \"muzzle\", \"position\": " + vec(muzzle) + "},\n";
    s += "        {\"name\": \"IK_Position_LeftHand\", \"id\": \"grip\", \"position\": " + vec(leftHand) + "}\n";
    s += "      ]\n    }\n  ]\n}\n";
    return s;
}

// The copy lying in the level: the hand copy on layer "Weapon" with a box around it, which the player's
// pick-up ray finds. Its procedural animation is off: it would move the hand's aim node as well.
std::string pickupTemplate(const GunDesign& gun, const std::string& stem) {
    Vec3 size{0.06f, 0.16f, 0.4f}, centre{0, 0, 0.1f};
    if (gun.rifleModel >= 0) {
        const RifleFit fit = fitRifle(gun.rifleModel);
        size = fit.extent;
        centre = fit.centre;
    } else if (!gun.parts.empty()) {
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const Part& p : gun.parts) {
            lo = eng::min(lo, p.position - p.scale * 0.5f);
            hi = eng::max(hi, p.position + p.scale * 0.5f);
        }
        size = hi - lo;
        centre = (hi + lo) * 0.5f;
    }
    std::string s = "{\n  \"objects\": [\n    {\"template\": \"templates/gun_" + stem + ".json\", \"name\": " +
                    str(std::string(gun.name) + " Pickup") + ", \"layer\": \"Weapon\",\n";
    s += "     \"components\": [\n";
    s += "       {\"type\": \"Weapon\", \"GenerateProceduralAnimation\": false},\n";
    s += "       {\"type\": \"BoxCollider\", \"size\": " + vec(size) + ", \"center\": " + vec(centre) + "}\n";
    s += "     ]}\n  ]\n}\n";
    return s;
}

const char* const kMuzzleFlash = R"({
  "objects": [
    {"name": "Muzzle Flash", "components": [
      {"type": "MuzzleFlash", "FlashSeconds": 0.05, "StarSize": 0.08, "StarColor": "#FFC759"},
      {"type": "Light", "lightType": "Point", "color": "#FFB347", "intensity": 2.5, "range": 4}
    ]}
  ]
}
)";

// A spent case: a small brass body that drops and bounces; casings sit on "Ignore Raycast" so no aim
// ray or bullet query ever stops on one.
const char* const kCasing = R"({
  "objects": [
    {"name": "Casing", "layer": "Ignore Raycast", "components": [
      {"type": "Rigidbody", "mass": 0.01, "angularDrag": 0.5},
      {"type": "BoxCollider", "size": [0.01, 0.01, 0.025]}
    ], "children": [
      {"name": "Brass", "scale": [0.01, 0.01, 0.025],
       "components": [{"type": "PrimitiveMesh", "shape": "Cube", "color": "#C8A040"}]}
    ]}
  ]
}
)";

// --- Shot sounds ------------------------------------------------------------------------------------

constexpr int kRate = 22050;

// A shot: a bright crack of noise, a low thump falling in pitch, then an echo tail of darker noise that
// swells a little after the shot and dies away, as a shot does between buildings.
std::string shotWav(const ShotSound& sound, eng::Random& random) {
    const float seconds = 0.25f + sound.tail;
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    float bright = 0, dark = 0, phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float noise = random.range(-1.0f, 1.0f);
        bright += 0.85f * (noise - bright);
        dark += 0.06f * (noise - dark);
        phase += (sound.bodyHz * (0.6f + 0.8f * std::exp(-t / 0.02f))) / kRate;
        const float crack = sound.crack * bright * std::exp(-t / 0.012f);
        const float boom = sound.boom * (std::sin(6.2831853f * phase) * 0.8f + dark * 3.0f) * std::exp(-t / 0.09f);
        const float swell = std::min(1.0f, t / 0.06f);
        const float tail = sound.tailLevel * dark * 4.0f * swell * std::exp(-t / (sound.tail * 0.35f));
        samples[i] = (crack + boom + tail) * std::min(1.0f, t / 0.0008f);
    }
    const std::size_t fade = std::min<std::size_t>(samples.size(), kRate / 100);
    for (std::size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    float peak = 1e-6f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(samples[i] / peak * 0.89f * 32767.0f));
    return eng::encodeWav16(1, kRate, pcm);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : "assets";
    eng::Random random(7311);  // fixed: the sounds must not change between runs
    int failures = 0;
    const auto write = [&](const std::string& relative, const std::string& bytes) {
        const std::string path = root + "/" + relative;
        if (eng::writeFileAtomically(path, bytes)) eng::log::info("wrote " + path);
        else ++failures;
    };
    for (const GunDesign& gun : designs()) {
        const std::string stem = stemOf(gun);
        write("templates/gun_" + stem + ".json", handTemplate(gun, stem));
        write("templates/gun_" + stem + "_pickup.json", pickupTemplate(gun, stem));
        write("audio/gun_" + stem + "_shot.wav", shotWav(gun.sound, random));
    }
    write("templates/muzzle_flash.json", kMuzzleFlash);
    write("templates/casing.json", kCasing);
    return failures == 0 ? 0 : 1;
}
