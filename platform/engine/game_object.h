// Game objects: a name, a tag, a layer, a transform and components, active or not.
//
// Objects are made by `GameObject::Create`, `Instantiate` or a scene load, and owned by the
// runtime; `Destroy` removes them at the end of the frame. Templates are object trees outside
// every scene: their components can be read, and `Instantiate` copies them into the scene.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
public:
    // A new empty object in the active scene, or under `parent`.
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    // The first active object with that name, or the object at a path of names ("UI/Canvas/Game").
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& name() const override { return objectName; }
    void SetName(std::string value) { objectName = std::move(value); }
    Transform* transform() const { return transformComponent; }
    Scene* scene() const { return owningScene; }
    bool isTemplate() const { return owningScene == nullptr; }

    bool activeSelf() const { return activeSelfFlag; }
    bool activeInHierarchy() const { return activeInHierarchyFlag; }
    void SetActive(bool value);

    const std::string& tag() const;
    // An undefined tag is refused with an error.
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const;
    int layer() const { return layerIndex; }
    void SetLayer(int layer);

    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(TypeInfo::Of<T>())); }
    Component* AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> std::vector<T*> GetComponents() const;
    // Self first, then the children depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each parent.
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInParent() const;

    int componentCount() const { return static_cast<int>(components.size()); }
    Component* GetComponentAt(int index) const { return components.at(static_cast<std::size_t>(index)).get(); }

    // Calls `method` on every component of this object that has it.
    void SendMessage(std::string_view method, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

private:
    friend class Runtime;
    friend class Transform;
    friend class SceneBuilder;
    friend class TreeCopier;

    GameObject(std::string name, Scene* scene);

    std::string objectName;
    std::vector<std::unique_ptr<Component>> components;
    Transform* transformComponent = nullptr;
    Scene* owningScene = nullptr;
    int tagIndex = 0;
    int layerIndex = 0;
    bool activeSelfFlag = true;
    bool activeInHierarchyFlag = false;
};

// ---- Searches ----

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchyFlag && !isTemplate()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < transformComponent->childCount(); ++i) {
        const GameObject* child = transformComponent->GetChild(i)->gameObject();
        if (!includeInactive && !child->activeSelfFlag) continue;
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelfFlag) return;
    GetComponents(out);
    for (int i = 0; i < transformComponent->childCount(); ++i) {
        transformComponent->GetChild(i)->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchyFlag && !isTemplate()) return out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transformComponent; t; t = t->parent()) {
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent() const {
    std::vector<T*> out;
    for (const Transform* t = transformComponent; t; t = t->parent()) t->gameObject()->GetComponents(out);
    return out;
}

template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner->GetComponentInParent<T>(); }

template <class T>
T* FieldCodec<Ref<T>>::Cast(GameObject* object) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return object;
    } else {
        T* component = object->GetComponent<T>();
        if (!component) detail::ThrowMissingComponent(*object, TypeInfo::Of<T>().name());
        return component;
    }
}

}  // namespace engine
