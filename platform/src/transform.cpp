/*
 * Keeps a tree of transforms whose local position, rotation and scale are the source, with world
 * values cached beside them. Setters change the local values and call MarkChanged, which marks the
 * subtree stale; world getters call Refresh, which recomputes from the parent down. A transform
 * that is up to date therefore has up-to-date ancestors, and a stale one has stale descendants.
 * SetParent also keeps the scene's root list and the owning scene in step with the tree.
 */
#include "platform/engine/transform.h"

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"

#include <algorithm>

namespace engine {

void Transform::Describe(TypeBuilder<Transform>&) {}
ENGINE_TYPE(Transform, Component)

void Transform::Refresh() const {
    if (!stale) return;
    if (parentTransform) {
        // The parent goes first because its worldRot and worldScale are read directly below.
        parentTransform->Refresh();
        worldPos = parentTransform->TransformPoint(localPos);
        worldRot = parentTransform->worldRot * localRot;
        worldScale = Vector3::Scale(parentTransform->worldScale, localScl);
    } else {
        worldPos = localPos;
        worldRot = localRot;
        worldScale = localScl;
    }
    stale = false;
}

void Transform::MarkChanged() {
    if (isWatched) {
        if (Runtime* runtime = Runtime::TryCurrent()) runtime->TransformChanged(*this);
    }
    // A stale transform's descendants are stale already; only watched ones still need listing.
    const bool wasStale = stale;
    stale = true;
    // The count includes this transform itself, so equality means that nothing below is watched.
    // With a watched descendant the walk goes on, even through stale nodes, so that the runtime
    // hears of it.
    if (wasStale && watchedInSubtree == (isWatched ? 1 : 0)) return;
    for (Transform* child : children) child->MarkChanged();
}

// Starts at this transform and runs to the root, so each ancestor's count covers its whole
// subtree.
void Transform::AddWatchedCount(int delta) {
    for (Transform* t = this; t; t = t->parentTransform) t->watchedInSubtree += delta;
}

Vector3 Transform::position() const {
    Refresh();
    return worldPos;
}

Quaternion Transform::rotation() const {
    Refresh();
    return worldRot;
}

Vector3 Transform::lossyScale() const {
    Refresh();
    return worldScale;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    Refresh();
    return worldPos + worldRot * Vector3::Scale(worldScale, point);
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    Refresh();
    return worldRot * Vector3::Scale(worldScale, vector);
}

namespace {

// An axis with zero scale has no inverse and gives 0 instead of infinity.
Vector3 Unscale(const Vector3& v, const Vector3& scale) {
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return Vector3(div(v.x, scale.x), div(v.y, scale.y), div(v.z, scale.z));
}

}  // namespace

// Undoes TransformPoint in reverse order: with position 10, scale 2 and no rotation, 14 goes back
// to (14 - 10) / 2 = 2.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    Refresh();
    return Unscale(Quaternion::Inverse(worldRot) * (point - worldPos), worldScale);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    Refresh();
    return Unscale(Quaternion::Inverse(worldRot) * vector, worldScale);
}

void Transform::SetPosition(const Vector3& value) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(value) : value);
}

void Transform::SetRotation(const Quaternion& value) {
    SetLocalRotation(parentTransform ? Quaternion::Inverse(parentTransform->rotation()) * value : value);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

void Transform::SetLocalPosition(const Vector3& value) {
    localPos = value;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    // Products of quaternions drift from unit length, so the result of repeated Rotate calls is
    // normalized on the way in.
    localRot = value.normalized();
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& value) {
    localScl = value;
    MarkChanged();
}

void Transform::SetWatched(bool value) {
    // Without this, setting the same value twice would count the transform twice in its ancestors.
    if (value == isWatched) return;
    isWatched = value;
    AddWatchedCount(value ? 1 : -1);
}

// ---- Hierarchy ----

void Transform::Attach(Transform* newParent, int index) {
    // Expects a transform without a parent; the old parent's list and counts are not touched here,
    // which is why SetParent calls Detach first.
    parentTransform = newParent;
    if (watchedInSubtree) newParent->AddWatchedCount(watchedInSubtree);
    auto& siblings = newParent->children;
    siblings.insert(siblings.begin() + std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size())), this);
    MarkChanged();
}

void Transform::Detach() {
    if (!parentTransform) return;
    std::erase(parentTransform->children, this);
    // Needs parentTransform, so it must run before the pointer is cleared.
    if (watchedInSubtree) parentTransform->AddWatchedCount(-watchedInSubtree);
    parentTransform = nullptr;
    MarkChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    // IsChildOf counts a transform as its own child, so this also refuses making it its own
    // parent.
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    GameObject* object = gameObject();
    if (newParent && newParent->gameObject()->isTemplate() != object->isTemplate()) return;
    const bool wasActive = object->activeInHierarchy();
    // The world values and the active state must be read before the tree changes, as they depend
    // on the old parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    if (parentTransform) {
        Detach();
    } else if (Scene* scene = object->scene()) {
        std::erase(scene->roots, object);
    }
    if (newParent) {
        Attach(newParent, newParent->childCount());
    }
    // An object that loses its parent stays in its present scene and joins that scene's roots.
    Scene* scene = newParent ? newParent->gameObject()->scene() : object->scene();
    if (!newParent && scene) scene->roots.push_back(object);
    std::function<void(GameObject&)> move = [&](GameObject& o) {
        o.owningScene = scene;
        for (Transform* child : o.transform()->children) move(*child->gameObject());
    };
    // The subtree is walked only on a change of scene; move then overwrites owningScene in each
    // object.
    if (scene != object->scene()) move(*object);

    if (worldPositionStays) {
        // Solves for the local values that give the old world values under the new parent. The
        // fields are written directly, so one MarkChanged covers the three.
        localRot = parentTransform ? (Quaternion::Inverse(parentTransform->rotation()) * worldRotation).normalized() : worldRotation;
        localPos = parentTransform ? parentTransform->InverseTransformPoint(worldPosition) : worldPosition;
        const Vector3 parentScale = parentTransform ? parentTransform->lossyScale() : Vector3::one;
        // Unlike Unscale, a zero parent scale keeps the world value as the local one. Otherwise
        // world scale 4 under a parent of 2 becomes 2.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScl = Vector3(safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y), safeDiv(worldScale.z, parentScale.z));
        MarkChanged();
    }
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->ObjectReparented(*object, wasActive);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) {
        const Scene* scene = gameObject()->scene();
        if (!scene) return 0;
        const auto& roots = scene->GetRootGameObjects();
        return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
    }
    const auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    std::erase(siblings, this);
    // The transform is already out of the list, so index is its final place: moving A to 2 in A,
    // B, C gives B, C, A.
    siblings.insert(siblings.begin() + std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size())), this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        // Each part is matched against direct children, and the first child of that name wins:
        // "A/B" looks for A here, then for B under A.
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : at->children) {
            if (child->name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path matches nothing, so it gives null and not this transform.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == ancestor) return true;
    }
    return false;
}

// ---- Motion ----

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // Closer than about 0.00001 units there is no usable direction, so the rotation stays.
    if (direction.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; on the left, as below,
        // about the world's.
        SetLocalRotation(localRot * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRot * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the point around the axis; the rotation below then turns by the same
    // amount, so the same side keeps facing the point.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

}  // namespace engine
