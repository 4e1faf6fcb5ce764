/*
 * Records the full-screen work that follows a camera's geometry. When a pass or effect applies,
 * buildPostCommands() gives the camera a temporary image, lets the registered passes record
 * against it, then chains the effects on the camera's object until the last one targets the
 * viewport. Nothing is drawn here, only recorded, so the temporaries stay listed until
 * finishPostFrame() returns them after all cameras are done.
 */
#include "platform/render/post_pass.h"

#include <algorithm>

#include "platform/core/app_services.h"
#include "platform/render/camera.h"
#include "platform/render/enabled_list.h"
#include "platform/render/frame.h"
#include "platform/render/render_resolution.h"
#include "platform/scene/object.h"

namespace eng {

namespace {

std::vector<RenderPass*>& pipelinePasses() {
    // Built on first use, so a pass may be registered from another file's static initialiser. The
    // list does not own its passes.
    static std::vector<RenderPass*> passes;
    return passes;
}

// Temporaries the front end took this frame (cameras' images, links of effect chains).
std::vector<RenderTexturePtr>& takenThisFrame() {
    static std::vector<RenderTexturePtr> taken;
    return taken;
}

// Use this rather than getTemporary() directly within the front end: only listed targets are
// released by finishPostFrame().
RenderTexturePtr takeTemporary(int width, int height, bool depth) {
    RenderTexturePtr t = getTemporary(width, height, depth);
    takenThisFrame().push_back(t);
    return t;
}

}  // namespace

void RenderCommands::copy(const RenderTexturePtr& source, const RenderTexturePtr& destination) {
    out_.push_back({FullScreenCommand::Kind::Draw, source, destination, nullptr, 0, nullptr});
}

void RenderCommands::draw(const RenderTexturePtr& source, const RenderTexturePtr& destination,
                          const Material& material, int pass) {
    out_.push_back({FullScreenCommand::Kind::Draw, source, destination, &material, pass, nullptr});
}

void RenderCommands::readBack(const RenderTexturePtr& source, std::shared_ptr<Texture> into) {
    if (!source || !into) return;
    out_.push_back({FullScreenCommand::Kind::ReadBack, source, nullptr, nullptr, 0, std::move(into)});
}

void ImageEffect::onEnable() { detail::addEnabled(this); }
void ImageEffect::onDisable() { detail::removeEnabled(this); }

void ImageEffect::onRenderImage(RenderCommands& commands, const RenderTexturePtr& source,
                                const RenderTexturePtr& destination) {
    commands.copy(source, destination);
}

void addRenderPass(RenderPass& pass) {
    auto& passes = pipelinePasses();
    if (std::find(passes.begin(), passes.end(), &pass) != passes.end()) return;
    passes.push_back(&pass);
    // `event` is read only when a new pass is added, so changing it on a registered pass does not
    // move that pass by itself. Remove and add it again to reorder.
    std::stable_sort(passes.begin(), passes.end(),
                     [](const RenderPass* a, const RenderPass* b) { return a->event < b->event; });
}

void removeRenderPass(RenderPass& pass) {
    auto& passes = pipelinePasses();
    passes.erase(std::remove(passes.begin(), passes.end(), &pass), passes.end());
}

namespace detail {

void buildPostCommands(const Camera& camera, CameraPass& pass) {
    // Cleared before the early return below, so a camera without post work ends up with no target
    // and no commands.
    pass.colorTarget.reset();
    pass.post.clear();
    const auto& effects = enabledList<ImageEffect>();
    const GameObject& cameraObject = camera.gameObject();
    // Both the count and the loop below use this test. They must agree, or `left` would not reach
    // zero on the last effect.
    auto onThisCamera = [&](const ImageEffect* e) { return &e->gameObject() == &cameraObject && !e->removed(); };
    const auto effectCount = static_cast<std::size_t>(std::count_if(effects.begin(), effects.end(), onThisCamera));
    if (effectCount == 0 && pipelinePasses().empty()) return;

    // Under a reduced render resolution the camera draws its image smaller; the last copy onto the
    // viewport stretches it back.
    const ScreenInfo screenSize = screen();
    const RenderResolution image =
        reducedImageSize(pass.viewport.width, pass.viewport.height, screenSize.width, screenSize.height);
    const int width = image.width, height = image.height;
    RenderCommands commands(pass.post, width, height);
    // This image needs depth because the camera draws its geometry into it. The links between
    // effects are only drawn full-screen and go without.
    pass.colorTarget = takeTemporary(width, height, true);
    for (RenderPass* p : pipelinePasses()) {
        // Neither call may add or remove passes, as that would invalidate the list being walked.
        p->execute(commands, camera, pass.colorTarget);
        p->cameraCleanup();
    }
    if (effectCount == 0) {
        commands.copy(pass.colorTarget, nullptr);
        return;
    }
    // Each effect reads what the one before drew; the last one draws onto the viewport.
    RenderTexturePtr source = pass.colorTarget;
    std::size_t left = effectCount;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        ImageEffect* e = effects[i];
        if (!onThisCamera(e)) continue;
        // With two effects, `left` drops to 1 and the first gets a temporary, then to 0 and the
        // second gets null, the viewport. A single effect gets null at once.
        const RenderTexturePtr destination = --left > 0 ? takeTemporary(width, height, false) : nullptr;
        e->onRenderImage(commands, source, destination);
        source = destination;
    }
}

void finishPostFrame() {
    for (const RenderTexturePtr& t : takenThisFrame()) releaseTemporary(t);
    // Emptied so the next frame does not release the same targets again.
    takenThisFrame().clear();
}

}  // namespace detail

}  // namespace eng
