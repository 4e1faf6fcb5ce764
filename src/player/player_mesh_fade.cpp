/*
 * Fades renderers by swapping in transparent copies of their materials and scaling the copies'
 * alpha. The caller turns the camera distance into an alpha and passes it on with the current
 * renderer list; entries kept in PlayerMeshFade between calls remember the original materials. An
 * entry begins when a renderer first fades and ends, with the originals put back, when the alpha
 * reaches 1 or the renderer leaves the list.
 */
#include "player/player_mesh_fade.h"

#include <algorithm>

#include "platform/math/mathf.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace game {
namespace {

using MaterialList = std::vector<std::shared_ptr<eng::Material>>;

MaterialList materialsOf(const eng::Component& renderer) {
    if (const auto* mesh = dynamic_cast<const eng::MeshRenderer*>(&renderer)) return mesh->materials;
    // Yields one entry even when the material is null, which is what lets setMaterials() call
    // front() on the list.
    if (const auto* skin = dynamic_cast<const eng::SkinnedMeshRenderer*>(&renderer)) return {skin->material};
    return {};
}

void setMaterials(eng::Component& renderer, const MaterialList& materials) {
    if (auto* mesh = dynamic_cast<eng::MeshRenderer*>(&renderer)) mesh->materials = materials;
    else if (auto* skin = dynamic_cast<eng::SkinnedMeshRenderer*>(&renderer)) skin->material = materials.front();
}

// The material a list entry draws with: a skinned renderer without its own draws its mesh's.
const eng::Material* drawnMaterial(const eng::Component& renderer, const std::shared_ptr<eng::Material>& entry) {
    if (entry) return entry.get();
    const auto* skin = dynamic_cast<const eng::SkinnedMeshRenderer*>(&renderer);
    return skin ? skin->drawMaterial() : nullptr;
}

FadedRenderer startFading(eng::Component& renderer) {
    FadedRenderer f{&renderer, materialsOf(renderer), {}, {}, false};
    for (const std::shared_ptr<eng::Material>& entry : f.own) {
        const eng::Material* source = drawnMaterial(renderer, entry);
        auto copy = source ? std::make_shared<eng::Material>(*source) : nullptr;
        if (copy) {
            // Taking the larger value keeps a material that already draws later than the
            // transparent queue in its place.
            copy->renderQueue = std::max(copy->renderQueue, eng::kQueueTransparent);
            copy->setFloat(eng::kDepthPrepass, 1);  // a fading body shows its surface, not its inside
        }
        f.faded.push_back(std::move(copy));
        // Recorded once, before any scaling: setAlpha() multiplies from this value, so repeated
        // calls do not compound. An own alpha of 0.5 at fade 0.4 gives 0.2 each time.
        f.ownAlpha.push_back(source ? source->color().a : 1.0f);
    }
    setMaterials(renderer, f.faded);
    return f;
}

void setAlpha(FadedRenderer& f, eng::Component& renderer, float alpha) {
    for (std::size_t i = 0; i < f.faded.size(); ++i) {
        if (!f.faded[i]) continue;
        eng::Color c = f.faded[i]->color();
        c.a = f.ownAlpha[i] * alpha;
        f.faded[i]->setColor(c);
    }
    const bool off = alpha <= 0;
    // Switches only when crossing zero, leaving the enabled state untouched on the calls between.
    if (off != f.switchedOff) renderer.setEnabled(!off);
    f.switchedOff = off;
}

void restore(FadedRenderer& f) {
    eng::Component* renderer = f.renderer.get();
    if (!renderer) return;
    setMaterials(*renderer, f.own);
    if (f.switchedOff) renderer->setEnabled(true);
}

}  // namespace

float fadeAlphaAt(float distance) {
    const float t = eng::mathf::clamp01((distance - kFadeEndDistance) / (kFadeStartDistance - kFadeEndDistance));
    // Smoothstep: at 0.1625 t is 0.25 and the alpha about 0.16, while halfway, at 0.225, it is
    // 0.5.
    return t * t * (3 - 2 * t);
}

void applyFade(PlayerMeshFade& fade, const std::vector<eng::Component*>& renderers, float alpha) {
    fade.alpha = alpha;
    const auto listed = [&](const FadedRenderer& f) {
        return std::find(renderers.begin(), renderers.end(), f.renderer.get()) != renderers.end();
    };
    // Restoring happens inside the predicate because the entry holds the original materials and is
    // gone after the erase.
    std::erase_if(fade.fading, [&](FadedRenderer& f) {
        const bool done = alpha >= 1 || !f.renderer || !listed(f);
        if (done) restore(f);
        return done;
    });
    if (alpha >= 1) return;
    for (eng::Component* renderer : renderers) {
        auto it = std::find_if(fade.fading.begin(), fade.fading.end(),
                               [&](const FadedRenderer& f) { return f.renderer.get() == renderer; });
        if (it == fade.fading.end()) {
            // Tested just for renderers without an entry; one that already has an entry may be off
            // because of the fade and must still be able to return.
            if (!renderer->enabled()) continue;  // switched off by the game; not ours to show
            fade.fading.push_back(startFading(*renderer));
            it = std::prev(fade.fading.end());
        }
        setAlpha(*it, *renderer, alpha);
    }
}

void clearFade(PlayerMeshFade& fade) {
    for (FadedRenderer& f : fade.fading) restore(f);
    fade.fading.clear();
    fade.alpha = 1;
}

}  // namespace game
