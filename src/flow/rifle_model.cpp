#include "flow/rifle_model.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace game {

namespace {

// What sets one rifle apart: colours and the proportions of its parts (metres).
struct RifleDesign {
    const char* name;
    eng::Color stock, body, barrel, scope, accent;
    float bodyLength, bodyHeight;
    float barrelLength, barrelRadius, muzzleLength, muzzleRadius;
    float scopeLength, scopeRadius, scopeBell;
    float stockLength, stockDepth, buttDrop;
    bool skeletonStock;  // an open frame stock instead of a solid one
    float magazineDepth, magazineLength;
    float bipodLength;
};

const std::array<RifleDesign, kRifleModelCount> kDesigns = {{
    // A classic hunting rifle: walnut stock, blued barrel, slim scope, small box magazine.
    {"Ranger", {0.45f, 0.27f, 0.13f}, {0.16f, 0.17f, 0.19f}, {0.12f, 0.12f, 0.14f}, {0.08f, 0.08f, 0.09f},
     {0.75f, 0.62f, 0.3f}, 0.34f, 0.07f, 0.62f, 0.011f, 0.05f, 0.014f, 0.34f, 0.019f, 0.026f, 0.42f, 0.12f,
     0.05f, false, 0.05f, 0.07f, 0.18f},
    // A desert tactical rifle: tan polymer, skeleton stock, long heavy barrel with a brake.
    {"Sandstorm", {0.72f, 0.6f, 0.4f}, {0.62f, 0.52f, 0.36f}, {0.2f, 0.2f, 0.2f}, {0.18f, 0.17f, 0.15f},
     {0.25f, 0.25f, 0.22f}, 0.42f, 0.08f, 0.7f, 0.014f, 0.09f, 0.024f, 0.38f, 0.022f, 0.032f, 0.4f, 0.13f,
     0.03f, true, 0.1f, 0.09f, 0.26f},
    // A forest marksman rifle: olive drab, short body, big-objective scope, deep magazine.
    {"Woodland", {0.3f, 0.36f, 0.2f}, {0.22f, 0.27f, 0.16f}, {0.1f, 0.11f, 0.1f}, {0.12f, 0.14f, 0.1f},
     {0.55f, 0.5f, 0.35f}, 0.3f, 0.09f, 0.56f, 0.013f, 0.07f, 0.02f, 0.3f, 0.023f, 0.04f, 0.38f, 0.14f,
     0.06f, false, 0.14f, 0.08f, 0.22f},
    // A heavy anti-materiel rifle: gunmetal with red accents, massive barrel and brake, long bipod.
    {"Titan", {0.24f, 0.25f, 0.28f}, {0.3f, 0.31f, 0.34f}, {0.16f, 0.16f, 0.18f}, {0.1f, 0.1f, 0.11f},
     {0.78f, 0.15f, 0.12f}, 0.5f, 0.11f, 0.8f, 0.02f, 0.12f, 0.036f, 0.42f, 0.027f, 0.038f, 0.36f, 0.15f,
     0.02f, true, 0.12f, 0.12f, 0.34f},
}};

constexpr int kTubeSides = 10;
constexpr int kThinTubeSides = 6;

class RifleBuilder {
public:
    // A flat face of four corners, wound (and lit) to face away from `inside`.
    void quad(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, eng::Vec3 inside, eng::Color colour) {
        eng::Vec3 normal = eng::cross(b - a, c - a);
        if (eng::dot(normal, (a + b + c + d) * 0.25f - inside) < 0) {
            std::swap(b, d);
            normal = -normal;
        }
        const auto base = static_cast<uint32_t>(positions_.size());
        for (const eng::Vec3& p : {a, b, c, d}) {
            positions_.push_back(p);
            normals_.push_back(eng::normalize(normal));
            colors_.push_back(colour);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    }

    // Any six-faced solid: corners 0..3 go round the bottom, 4..7 round the top in the same order.
    void solid(const std::array<eng::Vec3, 8>& c, eng::Color colour) {
        eng::Vec3 centre{};
        for (const eng::Vec3& p : c) centre = centre + p * 0.125f;
        quad(c[0], c[1], c[2], c[3], centre, colour);
        quad(c[4], c[5], c[6], c[7], centre, colour);
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            quad(c[static_cast<size_t>(i)], c[static_cast<size_t>(j)], c[static_cast<size_t>(j + 4)],
                 c[static_cast<size_t>(i + 4)], centre, colour);
        }
    }

    void box(eng::Vec3 centre, eng::Vec3 size, eng::Color colour) {
        const eng::Vec3 h = size * 0.5f;
        solid({centre + eng::Vec3{-h.x, -h.y, -h.z}, centre + eng::Vec3{h.x, -h.y, -h.z},
               centre + eng::Vec3{h.x, -h.y, h.z}, centre + eng::Vec3{-h.x, -h.y, h.z},
               centre + eng::Vec3{-h.x, h.y, -h.z}, centre + eng::Vec3{h.x, h.y, -h.z},
               centre + eng::Vec3{h.x, h.y, h.z}, centre + eng::Vec3{-h.x, h.y, h.z}},
              colour);
    }

    // A side profile (x, y at the rear bottom, front bottom, front top, rear top) given a width along Z.
    void slab(eng::Vec2 rearBottom, eng::Vec2 frontBottom, eng::Vec2 frontTop, eng::Vec2 rearTop, float width,
              eng::Color colour) {
        const float z = width * 0.5f;
        const eng::Vec2 p[4] = {rearBottom, frontBottom, frontTop, rearTop};
        std::array<eng::Vec3, 8> c;
        // Bottom ring: rear-bottom and front-bottom at both sides; top ring likewise.
        c[0] = {p[0].x, p[0].y, -z};
        c[1] = {p[1].x, p[1].y, -z};
        c[2] = {p[1].x, p[1].y, z};
        c[3] = {p[0].x, p[0].y, z};
        c[4] = {p[3].x, p[3].y, -z};
        c[5] = {p[2].x, p[2].y, -z};
        c[6] = {p[2].x, p[2].y, z};
        c[7] = {p[3].x, p[3].y, z};
        solid(c, colour);
    }

    // A tube from `start` along `axis` (unit) of `length`, radius r0 at the start and r1 at the end,
    // closed at both ends.
    void tube(eng::Vec3 start, eng::Vec3 axis, float length, float r0, float r1, int sides, eng::Color colour) {
        const eng::Vec3 helper = std::fabs(axis.y) > 0.9f ? eng::Vec3{1, 0, 0} : eng::Vec3{0, 1, 0};
        const eng::Vec3 u = eng::normalize(eng::cross(axis, helper));
        const eng::Vec3 v = eng::cross(axis, u);
        const eng::Vec3 end = start + axis * length;
        const eng::Vec3 centre = start + axis * (length * 0.5f);
        std::vector<eng::Vec3> ring0, ring1;
        for (int i = 0; i < sides; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            const eng::Vec3 dir = u * std::cos(a) + v * std::sin(a);
            ring0.push_back(start + dir * r0);
            ring1.push_back(end + dir * r1);
        }
        for (int i = 0; i < sides; ++i) {
            const auto a = static_cast<size_t>(i), b = static_cast<size_t>((i + 1) % sides);
            quad(ring0[a], ring0[b], ring1[b], ring1[a], centre, colour);
        }
        cap(ring0, start + axis * (length * 0.01f), colour);
        cap(ring1, end - axis * (length * 0.01f), colour);
    }

    // Moves the rifle so its bounding box is centred on the origin and hands over the mesh.
    std::shared_ptr<eng::Mesh> finish(const char* name) {
        eng::Vec3 lo = positions_.front(), hi = positions_.front();
        for (const eng::Vec3& p : positions_) {
            lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
            hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
        }
        const eng::Vec3 middle = (lo + hi) * 0.5f;
        for (eng::Vec3& p : positions_) p = p - middle;
        auto mesh = std::make_shared<eng::Mesh>();
        mesh->name = name;
        mesh->setPositions(std::move(positions_));
        mesh->setNormals(std::move(normals_));
        mesh->setColors(std::move(colors_));
        mesh->setTriangles(std::move(indices_));
        return mesh;
    }

private:
    // A flat fan over a ring, facing away from `inside`.
    void cap(const std::vector<eng::Vec3>& ring, eng::Vec3 inside, eng::Color colour) {
        eng::Vec3 middle{};
        for (const eng::Vec3& p : ring) middle = middle + p / static_cast<float>(ring.size());
        eng::Vec3 normal = eng::normalize(middle - inside);
        const auto base = static_cast<uint32_t>(positions_.size());
        for (const eng::Vec3& p : ring) {
            positions_.push_back(p);
            normals_.push_back(normal);
            colors_.push_back(colour);
        }
        const bool facesOut = eng::dot(eng::cross(ring[1] - ring[0], ring[2] - ring[0]), normal) > 0;
        for (size_t i = 1; i + 1 < ring.size(); ++i) {
            const auto b = static_cast<uint32_t>(i), c = static_cast<uint32_t>(i + 1);
            for (uint32_t k : facesOut ? std::array<uint32_t, 3>{0, b, c} : std::array<uint32_t, 3>{0, c, b})
                indices_.push_back(base + k);
        }
    }

    std::vector<eng::Vec3> positions_, normals_;
    std::vector<eng::Color> colors_;
    std::vector<uint32_t> indices_;
};

void buildRifle(RifleBuilder& b, const RifleDesign& d) {
    const eng::Vec3 forward{1, 0, 0}, down{0, -1, 0};
    const float bodyTop = d.bodyHeight * 0.5f;
    const float bodyFront = d.bodyLength;
    const float width = d.bodyHeight * 0.55f;

    // Body: the receiver, a fore-end under the barrel's root, the trigger guard and the pistol grip.
    b.box({bodyFront * 0.5f, 0, 0}, {d.bodyLength, d.bodyHeight, width}, d.body);
    b.box({bodyFront + 0.08f, -d.bodyHeight * 0.15f, 0}, {0.16f, d.bodyHeight * 0.7f, width * 0.9f}, d.stock);
    b.box({bodyFront * 0.32f, -bodyTop - 0.025f, 0}, {0.08f, 0.012f, width * 0.5f}, d.accent);
    b.slab({0.02f, -bodyTop - 0.11f}, {0.07f, -bodyTop - 0.1f}, {0.1f, -bodyTop}, {0.05f, -bodyTop}, width * 0.8f,
           d.stock);

    // Barrel with its muzzle device, and the bolt handle sticking out to the right.
    const eng::Vec3 barrelRoot{bodyFront, bodyTop * 0.3f, 0};
    b.tube(barrelRoot, forward, d.barrelLength, d.barrelRadius * 1.3f, d.barrelRadius, kTubeSides, d.barrel);
    b.tube(barrelRoot + forward * d.barrelLength, forward, d.muzzleLength, d.muzzleRadius, d.muzzleRadius,
           kTubeSides, d.barrel);
    b.tube({bodyFront * 0.25f, bodyTop * 0.5f, width * 0.5f}, {0, 0, 1}, 0.05f, 0.006f, 0.006f, kThinTubeSides,
           d.body);
    b.box({bodyFront * 0.25f, bodyTop * 0.5f, width * 0.5f + 0.055f}, {0.025f, 0.025f, 0.025f}, d.accent);

    // Scope on two rings: a tube with an eyepiece bell at the rear and an objective bell at the front.
    const float scopeY = bodyTop + d.scopeBell + 0.02f;
    const float scopeRear = bodyFront * 0.5f - d.scopeLength * 0.5f;
    const float bell = d.scopeLength * 0.2f;
    b.tube({scopeRear, scopeY, 0}, forward, bell, d.scopeBell * 0.9f, d.scopeRadius, kTubeSides, d.scope);
    b.tube({scopeRear + bell, scopeY, 0}, forward, d.scopeLength - 2 * bell, d.scopeRadius, d.scopeRadius,
           kTubeSides, d.scope);
    b.tube({scopeRear + d.scopeLength - bell, scopeY, 0}, forward, bell, d.scopeRadius, d.scopeBell, kTubeSides,
           d.scope);
    for (float at : {0.3f, 0.7f})
        b.box({scopeRear + d.scopeLength * at, (bodyTop + scopeY) * 0.5f, 0},
              {0.025f, scopeY - bodyTop, d.scopeRadius * 2.2f}, d.accent);
    b.tube({bodyFront * 0.5f, scopeY, 0}, {0, 1, 0}, d.scopeRadius * 1.6f, d.scopeRadius * 0.5f,
           d.scopeRadius * 0.5f, kThinTubeSides, d.accent);

    // Stock behind the receiver: a solid butt, or an open skeleton frame.
    const float buttX = -d.stockLength;
    const float buttBottom = -bodyTop - d.buttDrop - d.stockDepth * 0.5f;
    const float buttTop = buttBottom + d.stockDepth;
    if (d.skeletonStock) {
        const float bar = 0.025f;
        b.slab({buttX + 0.04f, buttTop - bar}, {0, bodyTop - bar}, {0, bodyTop}, {buttX + 0.04f, buttTop},
               width * 0.7f, d.stock);
        b.slab({buttX + 0.04f, buttBottom}, {0.02f, -bodyTop}, {0.02f, -bodyTop + bar},
               {buttX + 0.04f, buttBottom + bar}, width * 0.7f, d.stock);
        b.box({buttX + 0.02f, (buttTop + buttBottom) * 0.5f, 0}, {0.04f, d.stockDepth * 1.05f, width}, d.accent);
    } else {
        b.slab({buttX, buttBottom}, {0.0f, -bodyTop}, {0.0f, bodyTop}, {buttX, buttTop}, width * 0.9f, d.stock);
        b.box({buttX - 0.012f, (buttTop + buttBottom) * 0.5f, 0}, {0.024f, d.stockDepth, width * 0.95f}, d.accent);
    }
    b.slab({buttX * 0.8f, buttTop}, {buttX * 0.2f, bodyTop}, {buttX * 0.2f, bodyTop + 0.025f},
           {buttX * 0.8f, buttTop + 0.025f}, width * 0.6f, d.accent);  // cheek rest

    // Magazine below the receiver, ahead of the trigger guard.
    b.slab({bodyFront * 0.55f, -bodyTop - d.magazineDepth}, {bodyFront * 0.55f + d.magazineLength, -bodyTop - d.magazineDepth * 0.9f},
           {bodyFront * 0.55f + d.magazineLength, -bodyTop}, {bodyFront * 0.55f, -bodyTop}, width * 0.7f, d.accent);

    // Bipod folded open under the fore-end: two splayed legs with feet.
    const float bipodX = bodyFront + d.barrelLength * 0.35f;
    const eng::Vec3 hinge{bipodX, barrelRoot.y - d.barrelRadius * 1.5f, 0};
    b.box(hinge + eng::Vec3{0, -0.01f, 0}, {0.04f, 0.02f, 0.05f}, d.body);
    for (float side : {-1.0f, 1.0f}) {
        const eng::Vec3 leg = eng::normalize(down + eng::Vec3{0, 0, side * 0.3f});
        b.tube(hinge + eng::Vec3{0, -0.02f, side * 0.012f}, leg, d.bipodLength, 0.007f, 0.006f, kThinTubeSides,
               d.barrel);
        b.box(hinge + leg * (d.bipodLength + 0.02f), {0.035f, 0.012f, 0.025f}, d.accent);
    }
}

std::shared_ptr<eng::Material> rifleMaterial() {
    // One white lit material: the colours ride in the vertices, so a rifle is a single draw.
    static const std::shared_ptr<eng::Material> material = std::make_shared<eng::Material>("lit", "Rifle");
    return material;
}

}  // namespace

std::shared_ptr<eng::Mesh> buildRifleMesh(int model) {
    if (model < 0 || model >= kRifleModelCount) return nullptr;
    const RifleDesign& design = kDesigns[static_cast<size_t>(model)];
    RifleBuilder builder;
    buildRifle(builder, design);
    return builder.finish(design.name);
}

void RifleModel::awake() {
    std::shared_ptr<eng::Mesh> mesh = buildRifleMesh(model);
    if (!mesh) {
        eng::log::warning("RifleModel on " + gameObject().name() + ": no rifle model " + std::to_string(model) +
                          "; nothing drawn");
        return;
    }
    eng::MeshRenderer* renderer = getComponent<eng::MeshRenderer>();
    if (!renderer) renderer = gameObject().addComponent<eng::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->setMaterial(rifleMaterial());
}

}  // namespace game
