#pragma once
// The renderer front end: gathers a world's cameras, lights and renderers into a FrameData, culling by
// layer mask and view frustum and sorting opaque draws by material (fewer state changes) and blended draws
// back to front. Every renderer's "visible" flag is refreshed on the way. Cameras with an image effect, or
// any pipeline pass registered, also get their full-screen commands (post_pass.h).
#include "platform/render/frame.h"

#include <vector>

namespace eng {

class World;
class SkinnedMeshRenderer;

struct FrameBuilder {
    // Reuses `out`'s storage, so a steady scene allocates nothing per frame.
    static void build(const World& world, int width, int height, FrameData& out);

private:
    template <class R, class Sees>
    static void addOwnMeshDraws(const World& world, CameraPass& pass, Vec3 forward, const Sees& sees);
    static void poseSkins(const World& world, FrameData& out);
    template <class Sees>
    static void addSkinnedDraws(const std::vector<SkinnedMeshRenderer*>& skinned, CameraPass& pass, Vec3 forward,
                                const Sees& sees);
};

}  // namespace eng
