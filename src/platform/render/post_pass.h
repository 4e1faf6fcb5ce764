#pragma once
// Full-screen work after a camera's geometry: the per-camera image hook (`ImageEffect`) and the pipeline
// passes added to every camera's frame (`RenderPass`). Both run on the CPU while the front end builds the
// frame and record full-screen commands (copies, draws through a material, read-backs) that the backend
// runs in order right after the camera's transparent geometry, before the next camera:
//
//   1. the camera draws into its colour image (a temporary target of its viewport size),
//   2. pipeline passes, by `event`, read and rewrite that image (copy to a temporary, draw it back),
//   3. the camera's image effects, in component order, each take the image so far as `source` and draw
//      into `destination`; the last one's destination is the camera's viewport on the frame (null),
//   4. without any image effect the image is copied onto the viewport as it is.
//
// Cameras with neither draw straight onto the frame as before. A full-screen draw binds its source as
// "_MainTex" and the pass index as the int uniform "uPass" (one shader, several passes); a shader with
// only a fragment stage (shaders/NAME.frag, no NAME.vert) is a full-screen pass and gets vUV in 0..1.
#include <memory>
#include <vector>

#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace eng {

class Camera;
class Material;
struct CameraPass;

struct FullScreenCommand {
    enum class Kind { Draw, ReadBack };
    Kind kind = Kind::Draw;
    RenderTexturePtr source;             // null: nothing (white)
    RenderTexturePtr destination;        // null: the camera's viewport on the frame
    const Material* material = nullptr;  // null: a plain copy
    int pass = 0;
    std::shared_ptr<Texture> readInto;  // ReadBack: takes the source's pixels (top row first)
};

// Records one camera's full-screen commands. Materials must outlive the frame (components own theirs).
class RenderCommands {
public:
    RenderCommands(std::vector<FullScreenCommand>& out, int width, int height)
        : out_(out), width_(width), height_(height) {}

    void copy(const RenderTexturePtr& source, const RenderTexturePtr& destination);
    void draw(const RenderTexturePtr& source, const RenderTexturePtr& destination, const Material& material,
              int pass = 0);
    // The GL backends fill `into` with the source's pixels when they run the command (its size follows
    // the source); backends without pixels leave it as it is.
    void readBack(const RenderTexturePtr& source, std::shared_ptr<Texture> into);
    // The camera's viewport size in pixels, the size of its colour image.
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::vector<FullScreenCommand>& out_;
    int width_;
    int height_;
};

// The per-camera hook: a component on a camera's object, called each frame the camera draws.
class ImageEffect : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    // Must fill `destination` (null: the camera's viewport); the default copies the image unchanged.
    virtual void onRenderImage(RenderCommands& commands, const RenderTexturePtr& source,
                               const RenderTexturePtr& destination);
};

// The pipeline's point in the frame after the transparent geometry has been drawn.
inline constexpr int kAfterTransparents = 500;

// A pipeline pass, added to every camera's frame while it is registered. Every pass runs after the
// transparent geometry; `event` orders them (lower first, ties in the order they were added).
class RenderPass {
public:
    virtual ~RenderPass() = default;
    int event = kAfterTransparents;
    // `cameraColor` holds what the camera drew; what the pass leaves there is what the camera shows.
    virtual void execute(RenderCommands& commands, const Camera& camera, const RenderTexturePtr& cameraColor) = 0;
    // After each camera's commands are recorded: release temporaries here. Commands run in order, so a
    // released temporary can serve the next camera.
    virtual void cameraCleanup() {}
};

// The pass must stay alive while added; adding it twice adds it once.
void addRenderPass(RenderPass& pass);
void removeRenderPass(RenderPass& pass);

namespace detail {
// Front end: records a camera's post work into its pass (none when nothing applies to the camera).
void buildPostCommands(const Camera& camera, CameraPass& pass);
// Front end, after every camera: hands back the temporaries it took for the cameras' images.
void finishPostFrame();
}  // namespace detail

}  // namespace eng
