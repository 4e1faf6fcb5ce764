/*
 * Runs the overlay's ImGui frame and hands the result to the renderer through one file-wide
 * pointer. onRender checks F1 and, while the overlay is shown, copies input into ImGui, draws the
 * windows and publishes the draw data. The capture flags ImGui reports afterwards decide who gets
 * the following input. onFrameEnd drops the collected debug lines, so it has to come after
 * onRender. Hiding withdraws the published frame, releases the capture and empties the feed.
 */
#include "platform/debug/debug_overlay.h"

#include <imgui.h>

#include <array>
#include <utility>

#include "platform/core/app_services.h"
#include "platform/debug/debug_inspector.h"
#include "platform/debug/debug_lines.h"
#include "platform/debug/overlay_frame.h"
#include "platform/input/input.h"
#include "platform/scene/ref.h"
#include "platform/scene/object.h"
#include "platform/time/time.h"

namespace eng {
namespace {

// Set by build() and cleared when its overlay is hidden, which the destructor also does, so it
// does not outlive the Impl it points into.
debug::OverlayFrame* gShownFrame = nullptr;

// ImGui reads keys by the indices it is given here; ours are the key codes themselves.
constexpr std::array<std::pair<ImGuiKey, KeyCode>, 22> kKeyMap = {{
    {ImGuiKey_Tab, KeyCode::Tab},           {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, KeyCode::RightArrow}, {ImGuiKey_UpArrow, KeyCode::UpArrow},
    {ImGuiKey_DownArrow, KeyCode::DownArrow}, {ImGuiKey_PageUp, KeyCode::PageUp},
    {ImGuiKey_PageDown, KeyCode::PageDown}, {ImGuiKey_Home, KeyCode::Home},
    {ImGuiKey_End, KeyCode::End},           {ImGuiKey_Insert, KeyCode::Insert},
    {ImGuiKey_Delete, KeyCode::Delete},     {ImGuiKey_Backspace, KeyCode::Backspace},
    {ImGuiKey_Space, KeyCode::Space},       {ImGuiKey_Enter, KeyCode::Return},
    {ImGuiKey_Escape, KeyCode::Escape},     {ImGuiKey_KeyPadEnter, KeyCode::Return},
    {ImGuiKey_A, KeyCode::A},               {ImGuiKey_C, KeyCode::C},
    {ImGuiKey_V, KeyCode::V},               {ImGuiKey_X, KeyCode::X},
    {ImGuiKey_Y, KeyCode::Y},               {ImGuiKey_Z, KeyCode::Z},
}};
// feedInput writes KeysDown at each key code, so a larger code would land past the array's end.
static_assert(kKeyCodeCount <= 512, "ImGui keeps 512 key slots");

constexpr InputReader kReader = InputReader::Overlay;

}  // namespace

namespace debug {
const OverlayFrame* overlayFrame() { return gShownFrame; }
}  // namespace debug

struct DebugOverlaySystem::Impl {
    explicit Impl(World& w) : world(w) {}

    World& world;
    ImGuiContext* context = nullptr;
    bool visible = false;
    Ref<GameObject> selected;
    debug::OverlayFrame frame;

    void feedInput() {
        ImGuiIO& io = ImGui::GetIO();
        const ScreenInfo size = screen();
        io.DisplaySize = ImVec2(static_cast<float>(size.width), static_cast<float>(size.height));
        const float dt = Time::unscaledDeltaTime();
        // ImGui requires a positive time step, so a frame with no elapsed time counts as 1/60 s.
        io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
        // Our pixels count up from the bottom; ImGui's down from the top.
        const Vec2 mouse = Input::mousePosition();
        // On a display 720 high, a mouse at 700 from the bottom becomes 20 from the top.
        io.MousePos = ImVec2(mouse.x, io.DisplaySize.y - mouse.y);
        // The overlay reads what it has taken from the game too. A press released within the same frame
        // still reads as down for this frame, so quick clicks and taps are not lost.
        const InputState& in = inputState();
        const auto held = [&](KeyCode k) { return in.key(k, kReader) || in.keyDown(k, kReader); };
        for (int b = 0; b < kMouseButtonCount; ++b) io.MouseDown[b] = held(mouseButtonKey(b));
        // Added rather than assigned, as ImGui sets the wheel back to zero itself at the end of
        // its frame.
        io.MouseWheel += in.scrollDelta(kReader).y;
        io.MouseWheelH += in.scrollDelta(kReader).x;
        for (int k = 0; k < kKeyCodeCount; ++k) io.KeysDown[k] = held(static_cast<KeyCode>(k));
        io.KeyCtrl = in.key(KeyCode::LeftControl, kReader) || in.key(KeyCode::RightControl, kReader);
        io.KeyShift = in.key(KeyCode::LeftShift, kReader) || in.key(KeyCode::RightShift, kReader);
        io.KeyAlt = in.key(KeyCode::LeftAlt, kReader) || in.key(KeyCode::RightAlt, kReader);
        std::string& typed = debug::overlayFeed().typed;
        if (!typed.empty()) io.AddInputCharactersUTF8(typed.c_str());
        // Emptied once handed over, or the same characters would be typed again next frame.
        typed.clear();
    }

    void build() {
        ImGui::SetCurrentContext(context);
        feedInput();
        ImGui::NewFrame();
        debug::drawDebugTextWindow(debug::overlayFeed().lines);
        debug::drawHierarchyWindow(world, selected);
        debug::drawInspectorWindow(selected);
        ImGui::Render();
        // The draw data belongs to ImGui and holds only until the next NewFrame, so the renderer
        // has to draw it before then.
        frame.drawData = ImGui::GetDrawData();
        gShownFrame = &frame;
        // The next frame's mouse and keys go to the overlay instead of the game while it wants them.
        const ImGuiIO& io = ImGui::GetIO();
        inputState().setOverlayCapture(io.WantCaptureMouse, io.WantCaptureKeyboard);
    }
};

DebugOverlaySystem::DebugOverlaySystem(World& world) : impl_(std::make_unique<Impl>(world)) {
    // CreateContext makes the new context current when no other one is, and the GetIO and style
    // calls below rely on that.
    impl_->context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the game writes no files of its own
    io.LogFilename = nullptr;
    io.BackendPlatformName = "metro_input";
    io.BackendRendererName = "metro_gles3";
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    for (const auto& [imguiKey, key] : kKeyMap) io.KeyMap[imguiKey] = static_cast<int>(key);
    unsigned char* pixels = nullptr;
    // This builds the font atlas. The pixels stay owned by the atlas, so the pointer kept in the
    // frame is good only as long as the context lives.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &impl_->frame.fontWidth, &impl_->frame.fontHeight);
    impl_->frame.fontPixels = pixels;
    // Only a label carried along in the draw commands; the GL drawing binds its own font texture
    // without reading it.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(debug::kFontTextureId)));
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.92f;
}

DebugOverlaySystem::~DebugOverlaySystem() {
    // Hiding first takes back the published frame and the input capture before the context behind
    // them is destroyed.
    setVisible(false);
    ImGui::DestroyContext(impl_->context);
}

void DebugOverlaySystem::onRender() {
    // Read as the overlay, so F1 can still close it while it is keeping the keyboard from the
    // game.
    if (inputState().keyDown(KeyCode::F1, kReader)) setVisible(!impl_->visible);
    // When F1 has just opened the overlay it is drawn in this same frame, but without debug lines
    // written earlier in the frame, since collecting was still off.
    if (impl_->visible) impl_->build();
}

void DebugOverlaySystem::onFrameEnd() { debug::overlayFeed().lines.clear(); }

bool DebugOverlaySystem::visible() const { return impl_->visible; }

void DebugOverlaySystem::setVisible(bool visible) {
    impl_->visible = visible;
    debug::OverlayFeed& feed = debug::overlayFeed();
    feed.collecting = visible;
    if (!visible) {
        inputState().setOverlayCapture(false, false);
        feed.lines.clear();
        feed.typed.clear();
        // Only this overlay's own frame is withdrawn.
        if (gShownFrame == &impl_->frame) gShownFrame = nullptr;
    }
}

void DebugOverlaySystem::select(GameObject* object) { impl_->selected = object; }
GameObject* DebugOverlaySystem::selected() const { return impl_->selected.get(); }

}  // namespace eng
