/*
 * Builds game objects around their transform, finds them by name or path, and guards changes to
 * their tag, layer and components. Creation, activation, component attachment and behaviour
 * enabling are handed to Runtime::Current(), while tag and layer are checked and stored here. A
 * refused change is logged and leaves the object as it was.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace engine {

// The transform is set up by hand because AddComponent refuses that type. components owns it and
// holds it first; transformComponent is a plain pointer to the same object.
GameObject::GameObject(std::string name, Scene* scene) : objectName(std::move(name)), owningScene(scene) {
    auto* t = new Transform();
    t->owner = this;
    t->typeInfo = &TypeInfo::Of<Transform>();
    transformComponent = t;
    components.emplace_back(t);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    struct Search {
        std::string_view first;
        std::string_view rest;
        GameObject* found = nullptr;
    };
    // Only the first slash splits: "A/B/C" becomes first "A" and rest "B/C". Without a slash, or
    // with nothing after it, rest is empty and an object at any depth can match.
    const std::size_t slash = nameOrPath.find('/');
    Search search{nameOrPath.substr(0, slash),
                  slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1)};
    // One captured pointer keeps the visitor inside std::function's own storage: a search that
    // finds nothing (a scene without the object asked for) allocates nothing.
    detail::ForEachSceneObject([s = &search](GameObject& object) {
        // Returning true moves the visitor on to the next object; false ends the visit.
        if (!object.activeInHierarchy() || object.name() != s->first) return true;
        // A path starts at a root object.
        if (!s->rest.empty() && object.transform()->parent()) return true;
        if (s->rest.empty()) {
            s->found = &object;
        } else if (Transform* t = object.transform()->Find(s->rest); t && t->gameObject()->activeInHierarchy()) {
            // When the rest isn't found under this root, found stays null and the visit goes on,
            // so another root of the same name can still match.
            s->found = t->gameObject();
        }
        return s->found == nullptr;
    });
    return search.found;
}

void GameObject::SetActive(bool value) { Runtime::Current().SetObjectActive(*this, value); }

const std::string& GameObject::tag() const { return Tags::Name(tagIndex); }

void GameObject::SetTag(std::string_view tag) {
    const int index = Tags::IndexOf(tag);
    if (index < 0) {
        Debug::LogError("Tag: " + std::string(tag) + " is not defined.", this);
        return;
    }
    tagIndex = index;
}

bool GameObject::CompareTag(std::string_view tag) const { return Tags::IndexOf(tag) == tagIndex; }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]", this);
        return;
    }
    layerIndex = layer;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (&type == &TypeInfo::Of<Transform>()) {
        Debug::LogError("Can't add component 'Transform' to " + objectName + " because such a component is already added to the game object!", this);
        return nullptr;
    }
    // Create can give null, so it is checked before the runtime is told of the component.
    Component* component = type.Create();
    if (!component) {
        Debug::LogError("Can't add component '" + type.name() + "' to " + objectName + ": the type cannot be created.", this);
        return nullptr;
    }
    Runtime::Current().AddComponentTo(*this, component, type);
    return component;
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg, SendMessageOptions options) {
    bool received = false;
    // By index: a receiver may add components.
    for (std::size_t i = 0; i < components.size(); ++i) {
        // The pointer is taken out before the call, since a receiver that adds components can move
        // the vector's storage. The size is read again each round, so components appended
        // meanwhile get the message too.
        Component* c = components[i].get();
        const MethodInfo* info = c->type().FindMethod(method);
        if (!info) continue;
        received = true;
        Contain(c, [&] { info->call(*c, arg); });
    }
    if (!received && options == SendMessageOptions::RequireReceiver) {
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver!", this);
    }
}

// ---- Component and behaviour ----

Transform* Component::transform() const { return owner->transform(); }
const std::string& Component::name() const { return owner->name(); }
const std::string& Component::tag() const { return owner->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner->CompareTag(tag); }

void Behaviour::SetEnabled(bool value) { Runtime::Current().SetBehaviourEnabled(*this, value); }

bool Behaviour::isActiveAndEnabled() const { return enabledFlag && gameObject()->activeInHierarchy(); }

}  // namespace engine
