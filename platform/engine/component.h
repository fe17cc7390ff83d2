// Components and behaviours.
//
// A behaviour receives the engine's messages. Override only those you need, as public members:
// the per-frame ones (Update, FixedUpdate, LateUpdate, OnGUI) put the class on the frame lists,
// which is how an idle component costs nothing per frame.
#pragma once

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/reflect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& name() const override;
    const TypeInfo& type() const { return *typeInfo; }

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner = nullptr;
    const TypeInfo* typeInfo = nullptr;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Life cycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnGUI() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // Physics.
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}

    // Animation.
    virtual void OnAnimatorMove() {}
    virtual void OnAnimatorIK(int layerIndex) {}

    // Routines run until they end, are stopped, or the object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Delayed calls by method name, in game time; they outlive deactivation, not destruction.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

private:
    friend class Runtime;
    friend class GameObject;
    friend class SceneBuilder;
    friend class TreeCopier;
    bool enabledFlag = true;
    bool awoken = false;
    bool started = false;
    bool enableNotified = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued = false;
    std::uint64_t enableOrder = 0;
};

namespace detail {

template <class T>
std::uint32_t MessageMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint32_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>) mask |= kUpdateMessage;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Behaviour::FixedUpdate)>) mask |= kFixedUpdateMessage;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Behaviour::LateUpdate)>) mask |= kLateUpdateMessage;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), decltype(&Behaviour::OnGUI)>) mask |= kOnGUIMessage;
        if constexpr (!std::is_same_v<decltype(&T::OnAnimatorMove), decltype(&Behaviour::OnAnimatorMove)>) mask |= kOnAnimatorMoveMessage;
        if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), decltype(&Behaviour::OnAnimatorIK)>) mask |= kOnAnimatorIKMessage;
        return mask;
    }
}

}  // namespace detail
}  // namespace engine
