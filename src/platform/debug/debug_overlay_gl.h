#pragma once
// The GL ES 3.0 drawing of the developer overlay's ImGui lists, over the finished frame (UI included):
// alpha blended, no depth, clipped by each command's rectangle. The GL renderer owns one per context and
// calls it last in a frame. The GL context must be current for every call, destruction included.
namespace eng::detail {

class DebugOverlayGl {
public:
    DebugOverlayGl() = default;
    ~DebugOverlayGl();
    DebugOverlayGl(const DebugOverlayGl&) = delete;
    DebugOverlayGl& operator=(const DebugOverlayGl&) = delete;

    // True when a shown overlay built a frame to draw.
    static bool pending();
    // `program` is the linked "debug_overlay" shader. Leaves the state the 3D passes expect: depth test and
    // culling on, blending and scissor off.
    void draw(int width, int height, unsigned program);

private:
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
};

}  // namespace eng::detail
