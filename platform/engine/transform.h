// Position, rotation and scale in a hierarchy.
//
// Local values are stored; world values are cached and recomputed on demand. A change marks the
// subtree stale, and transforms that something watches (physics bodies, colliders) are listed so
// the watcher can bring its own copy up to date before its next query or step.
#pragma once

#include "platform/engine/component.h"
#include "platform/math.h"

#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& value);
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& value);
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(const Vector3& value);
    // The product of the scales up the hierarchy.
    Vector3 lossyScale() const;

    // Read back with each angle in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& value) { SetRotation(Quaternion::Euler(value)); }
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& value) { SetLocalRotation(Quaternion::Euler(value)); }

    Vector3 forward() const { return rotation() * Vector3::forward; }
    void SetForward(const Vector3& value) { SetRotation(Quaternion::LookRotation(value)); }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    Transform* parent() const { return parentTransform; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children.size()); }
    // Room for `more` children beyond the present ones, made ahead for a child that joins later.
    void ReserveChildren(int more) { children.reserve(children.size() + static_cast<std::size_t>(more)); }
    Transform* GetChild(int index) const { return children.at(static_cast<std::size_t>(index)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(childCount() - 1); }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view nameOrPath) const;
    // True also for `ancestor` itself.
    bool IsChildOf(const Transform* ancestor) const;

    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up) { LookAt(target->position(), worldUp); }
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);

    // Points are scaled, rotated and moved; vectors scaled and rotated; directions only rotated.
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const { return Quaternion::Inverse(rotation()) * direction; }
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // Watched transforms are listed with the runtime when they or an ancestor change.
    void SetWatched(bool watched);
    bool watched() const { return isWatched; }

    static void Describe(TypeBuilder<Transform>& t);

private:
    friend class GameObject;
    friend class Runtime;

    void MarkChanged();
    void AddWatchedCount(int delta);
    void Refresh() const;
    void Attach(Transform* newParent, int index);
    void Detach();

    Vector3 localPos = Vector3::zero;
    Quaternion localRot = Quaternion::identity;
    Vector3 localScl = Vector3::one;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;

    mutable bool stale = true;
    mutable Vector3 worldPos = Vector3::zero;
    mutable Quaternion worldRot = Quaternion::identity;
    mutable Vector3 worldScale = Vector3::one;
    bool isWatched = false;
    bool listedChanged = false;
    int watchedInSubtree = 0;
};

}  // namespace engine
