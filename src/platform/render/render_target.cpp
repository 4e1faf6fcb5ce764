/*
 * Hands out descriptions of GPU images, either new ones or reused ones from a single process-wide
 * pool. getTemporary() marks an entry as taken and releaseTemporary() finds it by pointer and
 * frees it. Both stamp the entry with the frame number, which a later getTemporary() uses to drop
 * idle entries. The pool has no lock, so its calls belong on one thread.
 */
#include "platform/render/render_target.h"

#include <algorithm>
#include <vector>

#include "platform/render/resource_id.h"
#include "platform/time/time.h"

namespace eng {

namespace {

// Counted from the release: a target freed at frame 100 is kept through frame 220 and dropped by
// the first getTemporary() from frame 221 on.
constexpr uint64_t kIdleFramesBeforeDrop = 120;

struct PooledTarget {
    RenderTexturePtr target;
    bool taken = false;
    uint64_t lastUsedFrame = 0;
};

std::vector<PooledTarget>& pool() {
    static std::vector<PooledTarget> targets;
    return targets;
}

}  // namespace

RenderTexturePtr makeRenderTexture(int width, int height, std::string name) {
    auto t = std::make_shared<RenderTexture>();
    t->name = std::move(name);
    t->width = std::max(1, width);
    t->height = std::max(1, height);
    t->id = detail::nextResourceId();
    return t;
}

RenderTexturePtr getTemporary(int width, int height, bool depth) {
    width = std::max(1, width);
    height = std::max(1, height);
    const uint64_t now = Time::frameCount();
    auto& targets = pool();
    std::erase_if(targets,
                  [now](const PooledTarget& p) { return !p.taken && now > p.lastUsedFrame + kIdleFramesBeforeDrop; });
    for (PooledTarget& p : targets) {
        if (p.taken || p.target->width != width || p.target->height != height || p.target->depth != depth) continue;
        p.taken = true;
        p.lastUsedFrame = now;
        return p.target;
    }
    RenderTexturePtr t = makeRenderTexture(width, height, "Temporary");
    t->depth = depth;
    targets.push_back({t, true, now});
    return t;
}

// A target that is not in the pool, null included, matches no entry and is ignored.
void releaseTemporary(const RenderTexturePtr& target) {
    for (PooledTarget& p : pool()) {
        if (p.target != target) continue;
        p.taken = false;
        p.lastUsedFrame = Time::frameCount();
        return;
    }
}

int temporaryCount() { return static_cast<int>(pool().size()); }

}  // namespace eng
