/*
 * Keeps a tree of local poses and works out world poses on demand by walking up the parents. World
 * setters convert into the parent's space and then go through the local setters, which end in
 * changed(). setParent() keeps the child list, the ownership list and the watcher counts of the
 * old and new parents in step. Those counts let notifyWatchers() leave out branches without a
 * watcher.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <string>

#include "platform/engine/game_object.h"

namespace engine {

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    changed();
}

void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    changed();
}

// The count changes only when a watcher appears or goes away; swapping one for another leaves it
// alone.
void Transform::setWatcher(Watcher* w) {
    if (!watcher_ && w) addWatchedUp(1);
    if (watcher_ && !w) addWatchedUp(-1);
    watcher_ = w;
}

// Starts at this transform, so watchedBelow_ counts its own watcher as well as those below it.
void Transform::addWatchedUp(int delta) {
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::notifyWatchers() {
    if (watcher_) watcher_->transformChanged(*this);
    for (Transform* c : children_)
        if (c->watchedBelow_ > 0) c->notifyWatchers();
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition;
    return parent_->transformPoint(localPosition);
}

void Transform::setPosition(const Vector3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation;
    return (parent_->rotation() * localRotation).normalized();
}

void Transform::setRotation(const Quaternion& q) {
    setLocalRotation(parent_ ? (Quaternion::inverse(parent_->rotation()) * q).normalized() : q.normalized());
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale;
    return Vector3::scale(parent_->lossyScale(), localScale);
}

Vector3 Transform::transformPoint(const Vector3& local) const {
    Vector3 p = localRotation * Vector3::scale(local, localScale) + localPosition;
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint() in reverse, outermost parent first. With scale 2 and position 5 on x,
// local 1 becomes 7, and 7 comes back as (7 - 5) / 2 = 1. An axis with zero scale gives 0, since
// its local value cannot be recovered.
Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    p = Quaternion::inverse(localRotation) * (p - localPosition);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(p.x, localScale.x), safeDiv(p.y, localScale.y), safeDiv(p.z, localScale.z)};
}

void Transform::translate(const Vector3& delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : transformDirection(delta)));
}

void Transform::rotate(const Vector3& euler, bool worldSpace) {
    Quaternion q = Quaternion::euler(euler);
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation((localRotation * q).normalized());
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(d, up));
}

bool Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    // Refuses a parent from this object's own subtree, which would close a cycle and make the
    // upward walks endless.
    if (newParent && (newParent == this || newParent->isChildOf(this))) return false;
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    // Parents own their children, so a detached tree (a template, a file being loaded) stays whole.
    std::shared_ptr<GameObject> self = owner_->shared_from_this();
    // self keeps the object alive from here on, since the old parent's list may hold the last
    // other reference.
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        auto& owned = parent_->owner_->ownedChildren_;
        owned.erase(std::remove(owned.begin(), owned.end(), self), owned.end());
    }
    // The watched transforms below move with this one to the new parent's count.
    const int watched = watchedBelow_;
    // The old ancestors must be reduced while parent_ still leads to them.
    if (watched && parent_) parent_->addWatchedUp(-watched);
    parent_ = newParent;
    if (watched && parent_) parent_->addWatchedUp(watched);
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->owner_->ownedChildren_.push_back(self);
    }
    // The world pose taken before the move is written back through the new parent: a world scale
    // of 2 under a parent scale of 4 becomes a local 0.5. Otherwise the local values stay and the
    // world pose may shift.
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    changed();  // a new parent moves the world pose (or keeps it): watchers look again
    owner_->onParentChanged();
    return true;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform* Transform::find(const std::string& path) const {
    // Names may themselves contain '/' ("Engine ON/OFF"): a child matches when it takes the whole rest
    // of the path, or its name and a '/' begin it; children are tried in order, deeper ones after.
    for (Transform* c : children_) {
        const std::string& name = c->owner_->name;
        if (path == name) return c;
        // When the search below one child fails, the next is tried: for A/B/C, a child A without
        // B/C gives way to a later child named A/B that has C.
        if (path.size() > name.size() && path.compare(0, name.size(), name) == 0 && path[name.size()] == '/')
            if (Transform* t = c->find(path.substr(name.size() + 1))) return t;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
