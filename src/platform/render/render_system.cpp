#include "platform/render/render_system.h"

#include "platform/render/frame_builder.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_mesh.h"
#include "platform/scene/type_info.h"

namespace eng {

void RenderSystem::onRender() {
    device_.beginFrame();
    FrameBuilder::build(world_, device_.width(), device_.height(), frame_);
    frame_.overlay = overlay_;
    device_.render(frame_);
    device_.present();
}

void registerRenderTypes() {
    registerEnum<CameraClearFlags>("CameraClearFlags", {{"SolidColor", CameraClearFlags::SolidColor},
                                                         {"Depth", CameraClearFlags::Depth},
                                                         {"Nothing", CameraClearFlags::Nothing}});
    registerEnum<LightType>("LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    registerType<Camera>("Camera")
        .field<&Camera::fieldOfView>("fieldOfView")
        .field<&Camera::nearClipPlane>("nearClipPlane")
        .field<&Camera::farClipPlane>("farClipPlane")
        .field<&Camera::orthographic>("orthographic")
        .field<&Camera::orthographicSize>("orthographicSize")
        .field<&Camera::depth>("depth")
        .field<&Camera::rect>("rect")
        .field<&Camera::cullingMask>("cullingMask")
        .field<&Camera::clearFlags>("clearFlags")
        .field<&Camera::backgroundColor>("backgroundColor");
    // Meshes and materials are made by code for now; they join the data files with their asset loaders.
    registerType<MeshRenderer>("MeshRenderer");
    registerType<PrimitiveMesh>("PrimitiveMesh")
        .field<&PrimitiveMesh::shape>("shape")
        .field<&PrimitiveMesh::size>("size")
        .field<&PrimitiveMesh::color>("color");
    // "type" names the component in scene data, so the light's kind goes by "lightType" there.
    registerType<Light>("Light")
        .field<&Light::type>("lightType")
        .field<&Light::color>("color")
        .field<&Light::intensity>("intensity")
        .field<&Light::range>("range");
    registerType<LineRenderer>("LineRenderer")
        .field<&LineRenderer::useWorldSpace>("useWorldSpace")
        .field<&LineRenderer::startWidth>("startWidth")
        .field<&LineRenderer::endWidth>("endWidth")
        .field<&LineRenderer::startColor>("startColor")
        .field<&LineRenderer::endColor>("endColor");
}

}  // namespace eng
