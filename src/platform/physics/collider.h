#pragma once
// Colliders: the shapes bodies collide with and queries hit. A collider on an object (or below it) with a
// Rigidbody moves with that body; without one it is static and follows its transform when moved.
// Sizes are in the object's local space and scaled by its world scale when the shape is built.
#include <cstdint>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/physics/physics_types.h"
#include "platform/scene/component.h"

namespace eng {

class Rigidbody;
void registerPhysicsTypes();
namespace detail {
struct PhysObject;
}

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);  // non-finite values are refused with a warning
    const PhysicMaterial& material() const { return material_; }
    void setMaterial(const PhysicMaterial& material);

    // The body this collider moves with (on its object or the nearest parent), or null when static.
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box of the shape; empty (zero extents at the position) when it cannot be built.
    Bounds bounds() const;
    // The point of the collider nearest to `position`: the position itself when inside a solid (meshes have
    // no inside: their nearest surface point). Without a shape, the position is returned unchanged.
    Vec3 closestPoint(const Vec3& position) const;

    void onEnable() override;
    void onDisable() override;
    void onValidate() override;

    // Internal to the physics package: which Bullet object carries this collider.
    detail::PhysObject* physObject() const { return physObject_; }
    void setPhysObject(detail::PhysObject* object) { physObject_ = object; }

protected:
    // Tells the physics world that the shape or settings changed, so it is rebuilt before the next use.
    void changed();
    virtual void clampSettings() {}

private:
    friend void registerPhysicsTypes();
    bool isTrigger_ = false;
    Vec3 center_{};
    PhysicMaterial material_{};
    detail::PhysObject* physObject_ = nullptr;
};

class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);  // components below 1 mm are clamped with a warning

private:
    friend void registerPhysicsTypes();
    void clampSettings() override;
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    friend void registerPhysicsTypes();
    void clampSettings() override;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }  // end to end, caps included
    void setHeight(float height);
    int direction() const { return direction_; }  // axis of the capsule: 0 X, 1 Y, 2 Z
    void setDirection(int axis);

private:
    friend void registerPhysicsTypes();
    void clampSettings() override;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// A triangle mesh from our own mesh data. Non-convex meshes are static-only (on a body they are built as
// their convex hull with a warning); convex ones use the hull of the vertices.
class MeshCollider : public Collider {
public:
    void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool convex() const { return convex_; }
    void setConvex(bool convex);

private:
    friend void registerPhysicsTypes();
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;  // three per triangle
    bool convex_ = false;
};

}  // namespace eng
