/*
 * On awake, turns a shape name, size and colour into a mesh with a lit material and hands both to
 * the object's MeshRenderer, adding one if needed. Later changes to the fields do not reach the
 * mesh or material already made.
 */
#include "platform/render/primitive_mesh.h"

#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/object.h"

namespace eng {

void PrimitiveMesh::awake() {
    std::shared_ptr<Mesh> mesh;
    if (shape == "Cube") mesh = makeCubeMesh(size);
    else if (shape == "Plane") mesh = makePlaneMesh(size);
    else {
        log::warning("PrimitiveMesh on " + gameObject().name() + ": unknown shape \"" + shape + "\"; nothing drawn");
        // Leaves before touching the renderer, so one already present keeps its mesh and material.
        return;
    }
    MeshRenderer* renderer = gameObject().getComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject().addComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    auto material = std::make_shared<Material>("lit", shape);
    material->setColor(color);
    renderer->setMaterial(std::move(material));
}

}  // namespace eng
