/*
 * Draws a world at each render point and registers the rendering components with the engine.
 * onRender() fills one FrameData from the world at the device's size, attaches the UI draw list
 * and hands the result to the device; lastFrame() returns that same object. The registration half
 * is chained calls that pair a data name with a member pointer, with registerRenderTypes() as the
 * entry that also runs the two file-local helpers. The strings stand apart from the C++ names, so
 * renaming a member leaves its data name alone, while changing a string changes what data has to
 * say.
 */
#include "platform/render/render_system.h"

#include "platform/render/billboard.h"
#include "platform/render/frame_builder.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/type_info.h"

namespace eng {

namespace {

// ParticleSystem (with its enums and records), Billboard and TrailRenderer.
void registerEffectRendererTypes() {
    // The enums and records that belong to ParticleSystem are registered ahead of it. Each enum
    // value is named by hand, so a value added to an enum has no name in data until it is listed
    // here too.
    registerEnum<ParticleSimulationSpace>("ParticleSimulationSpace", {{"Local", ParticleSimulationSpace::Local},
                                                                      {"World", ParticleSimulationSpace::World}});
    registerEnum<ParticleBlend>("ParticleBlend",
                                {{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}});
    registerEnum<ParticleStopAction>("ParticleStopAction", {{"None", ParticleStopAction::None},
                                                            {"Disable", ParticleStopAction::Disable},
                                                            {"Destroy", ParticleStopAction::Destroy}});
    registerRecord<ParticleBurst>("ParticleBurst")
        .field<&ParticleBurst::time>("time")
        .field<&ParticleBurst::count>("count");
    registerRecord<ParticleSizeOverLifetime>("ParticleSizeOverLifetime")
        .field<&ParticleSizeOverLifetime::start>("start")
        .field<&ParticleSizeOverLifetime::end>("end");
    registerRecord<ParticleColorOverLifetime>("ParticleColorOverLifetime")
        .field<&ParticleColorOverLifetime::start>("start")
        .field<&ParticleColorOverLifetime::end>("end");
    // The settings go in as fields, and the four calls at the end go in by name beside them, so
    // those method names need the same care as the field names when something is renamed.
    registerType<ParticleSystem>("ParticleSystem")
        .field<&ParticleSystem::duration>("duration")
        .field<&ParticleSystem::looping>("looping")
        .field<&ParticleSystem::playOnAwake>("playOnAwake")
        .field<&ParticleSystem::startLifetime>("startLifetime")
        .field<&ParticleSystem::startSpeed>("startSpeed")
        .field<&ParticleSystem::startSize>("startSize")
        .field<&ParticleSystem::startColor>("startColor")
        .field<&ParticleSystem::gravityModifier>("gravityModifier")
        .field<&ParticleSystem::coneAngle>("coneAngle")
        .field<&ParticleSystem::simulationSpace>("simulationSpace")
        .field<&ParticleSystem::maxParticles>("maxParticles")
        .field<&ParticleSystem::emissionEnabled>("emissionEnabled")
        .field<&ParticleSystem::rateOverTime>("rateOverTime")
        .field<&ParticleSystem::bursts>("bursts")
        .field<&ParticleSystem::sizeOverLifetime>("sizeOverLifetime")
        .field<&ParticleSystem::colorOverLifetime>("colorOverLifetime")
        .field<&ParticleSystem::blendMode>("blendMode")
        .field<&ParticleSystem::stopAction>("stopAction")
        .method<&ParticleSystem::play>("play")
        .method<&ParticleSystem::stop>("stop")
        .method<&ParticleSystem::clear>("clear")
        .method<&ParticleSystem::emit>("emit");
    // Billboard has only fields here, while TrailRenderer below also exposes clear() by name.
    registerType<Billboard>("Billboard")
        .field<&Billboard::size>("size")
        .field<&Billboard::color>("color")
        .field<&Billboard::additive>("additive");
    registerType<TrailRenderer>("TrailRenderer")
        .field<&TrailRenderer::time>("time")
        .field<&TrailRenderer::minVertexDistance>("minVertexDistance")
        .field<&TrailRenderer::startWidth>("startWidth")
        .field<&TrailRenderer::endWidth>("endWidth")
        .field<&TrailRenderer::startColor>("startColor")
        .field<&TrailRenderer::endColor>("endColor")
        .field<&TrailRenderer::emitting>("emitting")
        .method<&TrailRenderer::clear>("clear");
}

// SkinnedMesh assets (with their bind poses) and the SkinnedMeshRenderer; its bones come from the mesh's
// bone paths.
void registerSkinnedMeshTypes() {
    // A bind pose has no scale of its own; SkinnedMesh::prepare() uses a scale of one when it
    // makes the matrix.
    registerRecord<BindPose>("BindPose").field<&BindPose::position>("position").field<&BindPose::rotation>("rotation");
    // Just the streams that an asset supplies are listed. The members mesh, influences,
    // bindMatrices, reach and material stay out because prepare() derives them from these fields
    // and would overwrite whatever data put there.
    registerAsset<SkinnedMesh>("SkinnedMesh")
        .field<&SkinnedMesh::positions>("positions")
        .field<&SkinnedMesh::normals>("normals")
        .field<&SkinnedMesh::colors>("colors")
        .field<&SkinnedMesh::triangles>("triangles")
        .field<&SkinnedMesh::boneIndices>("boneIndices")
        .field<&SkinnedMesh::boneWeights>("boneWeights")
        .field<&SkinnedMesh::bones>("bones")
        .field<&SkinnedMesh::bindPoses>("bindPoses");
    // The bone list and material are not registered. Unless code fills the list first, awake()
    // finds it empty and looks up the mesh's bone paths, and a null material falls back to the
    // mesh's own in drawMaterial().
    registerType<SkinnedMeshRenderer>("SkinnedMeshRenderer").field<&SkinnedMeshRenderer::mesh>("mesh");
}

}  // namespace

// Both references are borrowed, so the world and the device must outlive this system.
void RenderSystem::onRender() {
    device_.beginFrame();
    // The size is read from the device on every frame, so a changed size reaches the next build
    // without a notification. frame_ is reused, so a reference obtained from lastFrame() shows the
    // new contents after the next build.
    FrameBuilder::build(world_, device_.width(), device_.height(), frame_);
    // Set after the build, so nothing build() does to the frame can leave an old list on it. Just
    // the pointer is copied, so the list has to stay alive through render().
    frame_.overlay = overlay_;
    device_.render(frame_);
    device_.present();
}

// Needs neither a RenderSystem nor a device, so the types can be registered before either exists.
void registerRenderTypes() {
    // This enum and LightType go in ahead of Camera and Light, the components they belong to.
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
        .field<&Camera::backgroundColor>("backgroundColor")
        .field<&Camera::flatShading>("flatShading");
    // Meshes and materials are made by code for now; they join the data files with their asset loaders.
    registerType<MeshRenderer>("MeshRenderer");
    // Shape, size and colour are plain fields, so data can describe a primitive, while
    // MeshRenderer above gets its mesh and materials from code.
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
    // Widths, colours and the space flag are registered, but no list of points is among them.
    registerType<LineRenderer>("LineRenderer")
        .field<&LineRenderer::useWorldSpace>("useWorldSpace")
        .field<&LineRenderer::startWidth>("startWidth")
        .field<&LineRenderer::endWidth>("endWidth")
        .field<&LineRenderer::startColor>("startColor")
        .field<&LineRenderer::endColor>("endColor");
    registerEffectRendererTypes();
    registerSkinnedMeshTypes();
}

}  // namespace eng
