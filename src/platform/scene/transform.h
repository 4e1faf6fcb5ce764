#pragma once
// Position, rotation and scale of a scene object in a parent-child hierarchy. World values are cached and
// recomputed lazily after a change anywhere above.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/mat4.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace eng {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    // Counts changes to any transform's pose or hierarchy; systems that mirror poses (physics) skip their
    // sync when it has not moved since they last looked.
    static uint64_t changeCount() { return changeCount_; }

    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local values (relative to the parent).
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const;
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);  // normalised; a zero or non-finite rotation is refused with a warning
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& degrees);
    void setLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees);
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void setForward(const Vec3& direction);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    // Conversions between this transform's local space and world space.
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;  // rotation only
    Vec3 inverseTransformDirection(const Vec3& d) const;
    Vec3 transformVector(const Vec3& v) const;  // rotation and scale
    Vec3 inverseTransformVector(const Vec3& v) const;

    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3::up());
    void lookAt(const Transform& target, const Vec3& worldUp = Vec3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    // Re-parents; by default the world pose is kept. Refuses to create a cycle (logs an error).
    void setParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/' ("Body/Head").
    Transform* find(std::string_view nameOrPath) const;
    bool isChildOf(const Transform& ancestor) const;  // true for itself too
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    void detachChildren();

private:
    friend class World;
    friend class GameObject;
    void markDirty();
    void refresh() const;
    void detachFromParent();

    static inline uint64_t changeCount_ = 0;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};

    mutable bool dirty_ = true;
    mutable Mat4 localToWorld_{};
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
};

}  // namespace eng
