/*
 * Turns a piece's stored arrays into a render mesh, one material per submesh and, where a collider
 * is present, its convex shape. awake() checks each submesh's triangle list, gives the good ones
 * to the mesh and gathers them into one list for the collider. Every index refers to the piece's
 * one shared vertex array.
 */
#include "weapons/destructible_piece.h"

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace game {
namespace {

// Triangle lists with an index past the vertices are dropped whole (and said so), never drawn half.
bool indicesFit(const std::vector<int>& triangles, std::size_t vertexCount) {
    // An empty list passes. With 4 vertices, 0, 1, 3 fits, while 0, 1, 4 fails.
    if (triangles.size() % 3 != 0) return false;
    for (int index : triangles)
        if (index < 0 || static_cast<std::size_t>(index) >= vertexCount) return false;
    return true;
}

}  // namespace

void DestructiblePiece::awake() {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = gameObject().name();
    mesh->setPositions(vertices);
    mesh->setNormals(normals);
    mesh->setUVs(uv);
    auto* renderer = gameObject().getComponent<eng::MeshRenderer>();
    if (!renderer) renderer = gameObject().addComponent<eng::MeshRenderer>();
    // Cleared so that material i belongs to submesh i even on a renderer that already had some.
    renderer->materials.clear();
    std::vector<uint32_t> all;
    for (std::size_t i = 0; i < submeshes.size(); ++i) {
        const PieceSubmesh& part = submeshes[i];
        std::vector<uint32_t> indices;
        if (indicesFit(part.triangles, vertices.size())) {
            indices.assign(part.triangles.begin(), part.triangles.end());
        } else {
            eng::log::warning("DestructiblePiece " + gameObject().name() + ": submesh " + std::to_string(i) +
                              " has a bad triangle list; skipped");
        }
        // Must come before the next line moves indices away. A rejected submesh adds nothing here,
        // yet still gets an empty list and a material, which keeps later submesh numbers aligned.
        all.insert(all.end(), indices.begin(), indices.end());
        mesh->setTriangles(std::move(indices), static_cast<int>(i));
        auto material = std::make_shared<eng::Material>("lit", gameObject().name());
        material->setColor(part.color);
        renderer->materials.push_back(std::move(material));
    }
    renderer->mesh = std::move(mesh);
    if (auto* collider = gameObject().getComponent<eng::MeshCollider>()) {
        collider->setConvex(true);
        collider->setMesh(vertices, std::move(all));
    }
}

}  // namespace game
