/*
 * Holds an object's local position, rotation and scale and works out the world values from them on
 * demand. Setters write local values and call markDirty; world getters call refresh, which
 * recomputes through the parents only when needed. World setters convert into the parent's space
 * first, so the local values remain the single source. The hierarchy part keeps parent_ and
 * children_ in step and passes changes of activity on to the owner and its world.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace eng {

namespace {
// On success out holds a unit quaternion. On false it must not be used, and callers leave the old
// rotation in place.
bool acceptRotation(const Quat& q, Quat& out, const GameObject& owner) {
    bool wasZero = false;
    if (!isFinite(q)) {
        log::warning("Rotation of " + owner.name() + " is not finite; ignored");
        return false;
    }
    out = normalizedOrIdentity(q, wasZero);
    if (wasZero) {
        log::warning("Rotation of " + owner.name() + " is a zero quaternion; ignored");
        return false;
    }
    return true;
}
}  // namespace

// Keeps the rule that below a dirty transform everything is dirty, which is what allows the early
// return. The count goes up before that return, so repeated changes without a read in between are
// still counted.
void Transform::markDirty() {
    ++changeCount_;
    if (dirty_) return;  // everything below is already dirty
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

// Climbs to the nearest clean ancestor and computes downwards from there. A clean transform
// therefore has only clean ancestors, while its children stay dirty until they are read.
void Transform::refresh() const {
    if (!dirty_) return;
    const Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->refresh();
        localToWorld_ = parent_->localToWorld_ * local;
        worldPosition_ = multiplyPoint3x4(parent_->localToWorld_, localPosition_);
        // Rotation is chained separately and not taken from the matrix, so scale does not distort
        // it.
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

// --- Local ---

Vec3 Transform::localEulerAngles() const { return eng::eulerAngles(localRotation_); }

void Transform::setLocalPosition(const Vec3& p) {
    // One NaN or infinity here would spread into the world values of every descendant.
    if (!isFinite(p)) {
        log::warning("Position of " + owner_->name() + " is not finite; ignored");
        return;
    }
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    Quat n;
    if (!acceptRotation(q, n, *owner_)) return;
    localRotation_ = n;
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    if (!isFinite(s)) {
        log::warning("Scale of " + owner_->name() + " is not finite; ignored");
        return;
    }
    localScale_ = s;
    markDirty();
}

void Transform::setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(euler(degrees)); }

// The two parts are checked separately: a bad rotation is ignored while the position still
// applies.
void Transform::setLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    setLocalPosition(p);
    setLocalRotation(q);
}

// --- World ---

Vec3 Transform::position() const {
    refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

Vec3 Transform::eulerAngles() const { return eng::eulerAngles(rotation()); }

Vec3 Transform::lossyScale() const {
    refresh();
    return lossyScaleOf(localToWorld_);
}

void Transform::setPosition(const Vec3& p) {
    if (!parent_) return setLocalPosition(p);
    if (!isFinite(p)) {
        log::warning("Position of " + owner_->name() + " is not finite; ignored");
        return;
    }
    // Under an unrotated, unscaled parent at (10, 0, 0), the world position (12, 0, 0) becomes the
    // local position (2, 0, 0).
    setLocalPosition(multiplyPoint3x4(parent_->worldToLocalMatrix(), p));
}

void Transform::setRotation(const Quat& q) {
    Quat n;
    if (!acceptRotation(q, n, *owner_)) return;
    // World rotation is parent times local, so local is the parent's inverse times the wanted
    // rotation. Normalizing keeps rounding errors from building up.
    localRotation_ = parent_ ? normalize(inverse(parent_->rotation()) * n) : n;
    markDirty();
}

void Transform::setEulerAngles(const Vec3& degrees) { setRotation(euler(degrees)); }

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::forward() const { return rotation() * Vec3::forward(); }
Vec3 Transform::right() const { return rotation() * Vec3::right(); }
Vec3 Transform::up() const { return rotation() * Vec3::up(); }
void Transform::setForward(const Vec3& direction) { setRotation(lookRotation(direction)); }

const Mat4& Transform::localToWorldMatrix() const {
    refresh();
    return localToWorld_;
}
// Inverted anew on each call and not cached, so keep the result when converting many points.
Mat4 Transform::worldToLocalMatrix() const { return inverse(localToWorldMatrix()); }

Vec3 Transform::transformPoint(const Vec3& p) const { return multiplyPoint3x4(localToWorldMatrix(), p); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return multiplyPoint3x4(worldToLocalMatrix(), p); }
// Directions are only rotated and keep their length; the vector variants go through the matrix and
// take on scale as well. Neither is moved by position.
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return inverse(rotation()) * d; }
Vec3 Transform::transformVector(const Vec3& v) const { return multiplyVector(localToWorldMatrix(), v); }
Vec3 Transform::inverseTransformVector(const Vec3& v) const { return multiplyVector(worldToLocalMatrix(), v); }

// A delta in Self space is turned but not scaled, so a length of 1 moves one world unit even under
// a scaled parent.
void Transform::translate(const Vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
// Swapping the operands would swap the two meanings.
void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = euler(eulerDegrees);
    if (space == Space::Self) setLocalRotation(localRotation_ * r);
    else setRotation(r * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    if (space == Space::Self) setLocalRotation(localRotation_ * angleAxis(degrees, axis));
    else setRotation(angleAxis(degrees, axis) * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = angleAxis(degrees, axis);
    // Turns the offset from the point and adds the point back. With the point at (5, 0, 0) and the
    // object at (7, 0, 0), half a turn about y makes the offset (-2, 0, 0) and the position (3, 0,
    // 0).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 dir = worldTarget - position();
    // The limit applies to the squared length, so it means a distance below 1e-6, where no usable
    // direction is left.
    if (sqrLength(dir) < 1e-12f) return;  // looking at itself: keep the rotation
    setRotation(lookRotation(dir, worldUp));
}

void Transform::lookAt(const Transform& target, const Vec3& worldUp) { lookAt(target.position(), worldUp); }

// --- Hierarchy ---

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Cuts the links only. World values are not marked dirty, so the caller has to do that, as
// setParent does.
void Transform::detachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

// Relinks the transform as the last child of the new parent, or as a root for null. Without
// worldPositionStays the local values are kept, and the object moves to wherever they put it under
// the new parent.
void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // isChildOf also counts the transform itself, so this refuses self-parenting too. A cycle
    // would make root() and isChildOf loop without end.
    if (newParent && newParent->isChildOf(*this)) {
        log::error("Cannot make " + owner_->name() + " a child of its own descendant " +
                   newParent->gameObject().name());
        return;
    }
    // Read before unlinking, because these values still depend on the old parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        dirty_ = false;  // so markDirty below reaches the children
        if (newParent) {
            localPosition_ = multiplyPoint3x4(newParent->worldToLocalMatrix(), worldPos);
            localRotation_ = normalize(inverse(newParent->rotation()) * worldRot);
            const Vec3 ps = newParent->lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. Under a parent scale of 0 no
            // local value could restore it, so the 6 is kept as it is.
            auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    dirty_ = false;
    markDirty();
    // Having no parent counts as having an active one. The world is told only when the effective
    // state really flipped, and only after the links and local values are complete.
    const bool parentActive = !newParent || newParent->gameObject().activeInHierarchy_;
    const bool wasActive = owner_->activeInHierarchy_;
    owner_->updateActiveInHierarchy(parentActive);
    if (wasActive != owner_->activeInHierarchy_ && owner_->world_) owner_->world_->onActiveChanged(*owner_);
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) {
        log::error("Child index " + std::to_string(index) + " out of range for " + owner_->name());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Each path part is matched against direct children only. For Arm/Hand with two children named
// Arm, a first one without a Hand does not end the search; the second is tried as well.
Transform* Transform::find(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name() != first) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* deeper = c->find(nameOrPath.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// A root always reports 0, whatever other roots exist.
int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The transform is taken out first, so the index refers to the remaining siblings: among 4
// children, index 9 is clamped to 3, the end. Order does not affect world values, so nothing is
// marked dirty.
void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::setAsLastSibling() {
    // The size still includes this transform and is one too high once it is taken out; the clamp
    // in setSiblingIndex corrects that.
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Each setParent call removes the child from children_, which is what ends the loop. Children
// become roots and keep their place in the world.
void Transform::detachChildren() {
    while (!children_.empty()) children_.back()->setParent(nullptr, true);
}

}  // namespace eng
