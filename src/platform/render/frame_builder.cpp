/*
 * Turns a world's enabled components into one FrameData: settings and lights, then skin poses,
 * then a pass per camera with its matrices, its culled and sorted draws and its post work.
 * Visibility flags are cleared and skins posed before the camera loop, because cameras only ever
 * set flags and read poses. The output is meant to be reused, so pass entries and their lists are
 * overwritten in place. Draw items hold plain pointers to meshes, materials and components, which
 * must outlive the use of the frame.
 */
#include "platform/render/frame_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/billboard.h"
#include "platform/render/enabled_list.h"
#include "platform/render/frustum.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_pass.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/object.h"

namespace eng {

namespace {

template <class T>
bool inWorld(const T* c, const World& world) {
    // The enabled lists are static and shared by all worlds, so each user has to filter out other
    // worlds' components, along with removed ones.
    return c->gameObject().world() == &world && !c->removed();
}

void gatherLights(const World& world, FrameData& out) {
    out.lights.clear();
    for (const Light* l : detail::enabledList<Light>()) {
        if (!inWorld(l, world)) continue;
        const Transform& t = l->transform();
        out.lights.push_back({l->type, t.forward(), t.position(), l->color, l->intensity, l->range});
    }
    // Directional lights first: the shader takes a few lights and these matter everywhere.
    std::stable_partition(out.lights.begin(), out.lights.end(),
                          [](const LightItem& l) { return l.type == LightType::Directional; });
}

void sortDraws(std::vector<DrawItem>& draws) {
    // The render queue decides first. Within a queue, transparent draws go far to near so that
    // nearer ones blend over farther ones: depth 9 comes before depth 4. Other draws ignore depth
    // and are grouped by material, then mesh, so that equal state ends up side by side.
    std::sort(draws.begin(), draws.end(), [](const DrawItem& a, const DrawItem& b) {
        const int qa = a.material->renderQueue, qb = b.material->renderQueue;
        if (qa != qb) return qa < qb;
        if (a.material->transparent()) return a.viewDepth > b.viewDepth;
        if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
        if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
        return a.submesh < b.submesh;
    });
}

}  // namespace

// Renderers that build one mesh of their own each (particles, billboards, trails): one draw each.
template <class R, class Sees>
void FrameBuilder::addOwnMeshDraws(const World& world, CameraPass& pass, Vec3 forward, const Sees& sees) {
    for (R* r : detail::enabledList<R>()) {
        if (!r->hasGeometry() || !inWorld(r, world)) continue;
        const Bounds box = r->worldBounds();
        // Culling comes before mesh() and drawMaterial(), which may rebuild or update what they
        // return, so a renderer that no camera sees skips that work.
        if (!sees(*r, box)) continue;
        r->visible_ = true;
        const float depth = dot(box.center - pass.position, forward);
        pass.draws.push_back({&r->mesh(), 0, &r->drawMaterial(), r, r->drawMatrix(), depth});
    }
}

// Skinned meshes are posed once per frame, before any camera looks at them.
void FrameBuilder::poseSkins(const World& world, FrameData& out) {
    out.boneMatrices.clear();
    for (SkinnedMeshRenderer* s : detail::enabledList<SkinnedMeshRenderer>()) {
        s->visible_ = false;
        // Minus one marks a skin as not posed this frame, and replaces an offset into last frame's
        // matrices that no longer holds.
        s->firstBone_ = -1;
        if (!inWorld(s, world) || !s->drawable()) continue;
        s->updatePose();
        // The offset must be taken before the append: if the first skin has 30 matrices, it starts
        // at 0 and the next at 30.
        s->firstBone_ = static_cast<int>(out.boneMatrices.size());
        out.boneMatrices.insert(out.boneMatrices.end(), s->matrices_.begin(), s->matrices_.end());
    }
}

template <class Sees>
void FrameBuilder::addSkinnedDraws(const std::vector<SkinnedMeshRenderer*>& skinned, CameraPass& pass, Vec3 forward,
                                   const Sees& sees) {
    for (SkinnedMeshRenderer* s : skinned) {
        // A negative firstBone_ also covers skins of another world and undrawable ones, since
        // poseSkins gave those no matrices, so neither test is repeated here.
        if (s->firstBone_ < 0 || !sees(*s, s->bounds_)) continue;
        s->visible_ = true;
        const Mesh& mesh = *s->mesh->mesh;
        const float depth = dot(s->bounds_.center - pass.position, forward);
        // Each submesh is a draw of its own, but all of them share one material, one depth and one
        // run of bone matrices.
        for (int i = 0; i < mesh.subMeshCount(); ++i)
            pass.draws.push_back({&mesh, i, s->drawMaterial(), s, s->transform().localToWorldMatrix(), depth,
                                  s->mesh.get(), s->firstBone_});
    }
}

void FrameBuilder::build(const World& world, int width, int height, FrameData& out) {
    out.width = width;
    out.height = height;
    out.settings = renderSettings();
    gatherLights(world, out);

    auto& renderers = detail::enabledList<MeshRenderer>();
    // The flags are cleared for every listed renderer, whatever its world. From here on they are
    // only set, so a renderer seen by any one camera counts as visible for the frame.
    for (MeshRenderer* r : renderers) r->visible_ = false;
    auto& lines = detail::enabledList<LineRenderer>();
    for (LineRenderer* l : lines) l->visible_ = false;
    for (ParticleSystem* p : detail::enabledList<ParticleSystem>()) p->visible_ = false;
    for (Billboard* b : detail::enabledList<Billboard>()) b->visible_ = false;
    for (TrailRenderer* t : detail::enabledList<TrailRenderer>()) t->visible_ = false;
    auto& skinned = detail::enabledList<SkinnedMeshRenderer>();
    poseSkins(world, out);

    std::size_t passCount = 0;
    for (const Camera* cam : Camera::allCameras()) {
        if (!inWorld(cam, world)) continue;
        const RenderTexturePtr& target = cam->targetTexture;
        const PixelRect vp = target ? cam->pixelRect(target->width, target->height) : cam->pixelRect(width, height);
        // Skipping an empty viewport also protects the aspect division below from a zero height.
        if (vp.width <= 0 || vp.height <= 0) continue;
        // Entries from the last frame are reused and the list grows only when there are more
        // cameras than before. It must grow before the reference is taken, since growing can move
        // the entries.
        if (passCount == out.passes.size()) out.passes.emplace_back();
        CameraPass& pass = out.passes[passCount++];
        pass.camera = cam;
        pass.target = target;
        pass.flatShading = cam->flatShading;
        pass.viewport = vp;
        pass.clearFlags = cam->clearFlags;
        pass.clearColor = cam->backgroundColor;
        pass.view = cam->worldToCameraMatrix();
        pass.projection = cam->projectionMatrix(static_cast<float>(vp.width) / static_cast<float>(vp.height));
        // The view is applied first, then the projection; the frustum for culling is taken from
        // this product.
        pass.viewProjection = pass.projection * pass.view;
        pass.position = cam->transform().position();
        pass.draws.clear();

        const Frustum frustum = Frustum::fromViewProjection(pass.viewProjection);
        const Vec3 forward = cam->transform().forward();
        auto sees = [&](const Component& c, const Bounds& box) {
            const int layer = c.gameObject().layer();
            // The cheap layer test runs first and the square root last. The distance is to the
            // nearest point of the box, so a large object is kept while any part of its box is
            // within the layer's limit.
            return cam->drawsLayer(layer) && frustum.intersects(box) &&
                   cam->withinDrawDistance(layer, std::sqrt(box.sqrDistance(pass.position)));
        };
        for (MeshRenderer* r : renderers) {
            if (!r->mesh || r->materials.empty() || !inWorld(r, world)) continue;
            const Bounds box = r->worldBounds();
            if (!sees(*r, box)) continue;
            r->visible_ = true;
            const Mat4& model = r->transform().localToWorldMatrix();
            // Depth is taken at the centre of the bounds, so all submeshes of a renderer share it
            // and sort as one object.
            const float depth = dot(box.center - pass.position, forward);
            for (int s = 0; s < r->mesh->subMeshCount(); ++s) {
                const Material* m = r->materialFor(s);
                // A submesh without a material or triangles adds no draw, though its renderer
                // already counts as visible.
                if (!m || r->mesh->triangles(s).empty()) continue;
                pass.draws.push_back({r->mesh.get(), s, m, r, model, depth});
            }
        }
        for (LineRenderer* l : lines) {
            if (l->positionCount() < 2 || !inWorld(l, world)) continue;
            const Bounds box = l->worldBounds();
            if (!sees(*l, box)) continue;
            l->visible_ = true;
            // World-space points need no transform; otherwise the points follow the object.
            const Mat4 model = l->useWorldSpace ? Mat4::identity() : l->transform().localToWorldMatrix();
            pass.draws.push_back({&l->mesh(), 0, &l->drawMaterial(), l, model, dot(box.center - pass.position, forward)});
        }
        addSkinnedDraws(skinned, pass, forward, sees);
        addOwnMeshDraws<ParticleSystem>(world, pass, forward, sees);
        addOwnMeshDraws<Billboard>(world, pass, forward, sees);
        addOwnMeshDraws<TrailRenderer>(world, pass, forward, sees);
        // Sorting waits until every kind of renderer has added its draws, so that transparent
        // meshes, particles, billboards and trails blend in one common depth order.
        sortDraws(pass.draws);
        // Both branches must deal with the post fields, because a reused entry may still hold
        // those of another camera.
        if (target) {
            // A texture camera (a map) gets no grading or image effects: its image is a UI element's.
            pass.colorTarget.reset();
            pass.post.clear();
        } else {
            detail::buildPostCommands(*cam, pass);
        }
    }
    // Drops entries left from a frame with more cameras: after three passes, a frame with two
    // keeps the first two.
    out.passes.resize(passCount);
    detail::finishPostFrame();
}

}  // namespace eng
