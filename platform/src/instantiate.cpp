// Copies of object trees: Instantiate, and the builders' detached objects.
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

#include <unordered_map>

namespace engine {

// Copies a tree, then its fields, so that references inside the tree point into the copy.
class TreeCopier final : public CloneMap {
public:
    explicit TreeCopier(Runtime& runtime) : runtime(runtime) {}

    // An object outside the copied tree comes back unchanged, so references to shared objects
    // survive, and null stays null.
    Object* Map(Object* original) const override {
        auto it = copies.find(original);
        return it == copies.end() ? original : it->second;
    }

    // Works in two passes. All objects must exist before fields are copied: a component on the
    // root may refer to one on a grandchild, and until that copy is in the map, Map would hand
    // back the original.
    GameObject* Copy(const GameObject& original, Scene* scene) {
        GameObject* root = CopyTree(original, scene);
        for (const auto& [copy, source] : pairs) copy->type().CopyFields(*copy, *source, *this);
        return root;
    }

private:
    // Builds one object with its components and then its children by recursion, recording each
    // pair for the later field pass.
    GameObject* CopyTree(const GameObject& original, Scene* scene) {
        GameObject* copy = runtime.NewDetached(original.name(), scene);
        // The object and its transform are both recorded, since a field may refer to either.
        copies[&original] = copy;
        copy->SetLayer(original.layer());
        copy->SetTag(original.tag());
        // Only the flag is set here. Activation waits for PlaceCopy, when the fields are filled
        // and the parent is known.
        copy->activeSelfFlag = original.activeSelf();
        const Transform* from = original.transform();
        Transform* to = copy->transform();
        copies[from] = to;
        to->SetLocalPosition(from->localPosition());
        to->SetLocalRotation(from->localRotation());
        to->SetLocalScale(from->localScale());
        // Starts at 1 because the transform sits at index 0; it came with the new object and is
        // copied above.
        for (int i = 1; i < original.componentCount(); ++i) {
            const Component* source = original.GetComponentAt(i);
            Component* made = source->type().Create();
            if (!made) continue;
            runtime.AddComponentTo(*copy, made, source->type());
            // The cast of made holds because it was created from the source's own type.
            if (const auto* b = dynamic_cast<const Behaviour*>(source)) static_cast<Behaviour*>(made)->enabledFlag = b->enabled();
            copies[source] = made;
            pairs.emplace_back(made, source);
        }
        // One child more than the template's: what play parents to a pooled copy once (a status
        // collider on a model's bone, a rider) then finds room.
        to->ReserveChildren(from->childCount() + 1);
        // Each child is attached at the end, so the siblings keep their order.
        for (int i = 0; i < from->childCount(); ++i) {
            GameObject* child = CopyTree(*from->GetChild(i)->gameObject(), scene);
            runtime.AttachDetached(*child, *to);
        }
        return copy;
    }

    Runtime& runtime;
    // From original to copy for objects, transforms and components alike; filled by CopyTree and
    // read by Map.
    std::unordered_map<const Object*, Object*> copies;
    // Components whose fields still have to be copied, each as copy and source.
    std::vector<std::pair<Component*, const Component*>> pairs;
};

// The new object is entered in no list here, so the caller must pass it to PlaceCopy, attach it or
// delete it with DeleteDetached.
GameObject* Runtime::NewDetached(std::string name, Scene* scene) { return new GameObject(std::move(name), scene); }

// A new copier for each call, so its map covers just this one tree.
GameObject* Runtime::CloneDetached(const GameObject& original, Scene* scene) { return TreeCopier(*this).Copy(original, scene); }

void Runtime::AttachDetached(GameObject& object, Transform& parent) {
    object.transformComponent->Attach(&parent, parent.childCount());
}

void Runtime::DeleteDetached(GameObject* object) {
    // Taken off its parent first, so that the parent does not keep a child that is about to be
    // deleted.
    if (object->transformComponent->parent()) object->transformComponent->Detach();
    DeleteTree(object);
}

// Gives a finished copy its home: under the parent, among its scene's roots, or, with neither, in
// the templates list. The copy must not be attached yet.
void Runtime::PlaceCopy(GameObject& copy, Transform* parent) {
    if (parent) {
        AttachDetached(copy, *parent);
    } else if (copy.owningScene) {
        copy.owningScene->roots.push_back(&copy);
    } else {
        templates.push_back(&copy);
    }
    const bool parentActive = !parent || parent->gameObject()->activeInHierarchyFlag;
    // A copy without a scene is never activated here, and one under an inactive parent stays
    // inactive even if its own flag is set.
    if (copy.owningScene && copy.activeSelfFlag && parentActive) Activate(copy);
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Scene* scene = parent ? parent->gameObject()->owningScene : active;
    GameObject* copy = CloneDetached(original, scene);
    copy->SetName(original.name() + "(Clone)");
    // With a parent and worldPositionStays false, the copied local values simply apply under the
    // new parent. Otherwise the world pose is kept: an original at local x 1 under an unrotated,
    // unscaled parent at x 5 gives a root copy at x 6.
    if (worldPositionStays || !parent) {
        const Vector3 position = original.transform()->position();
        const Quaternion rotation = original.transform()->rotation();
        // Attached for a moment so that the world pose is turned into local values under this
        // parent, then detached because PlaceCopy does the real attaching.
        if (parent) AttachDetached(*copy, *parent);
        copy->transformComponent->SetPositionAndRotation(position, rotation);
        if (parent) copy->transformComponent->Detach();
    }
    PlaceCopy(*copy, parent);
    return copy;
}

// The given pose is in world space even with a parent, hence the same attach, set and detach steps
// as in Instantiate.
GameObject* Runtime::InstantiateAt(const GameObject& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->owningScene : active;
    GameObject* copy = CloneDetached(original, scene);
    copy->SetName(original.name() + "(Clone)");
    if (parent) AttachDetached(*copy, *parent);
    copy->transformComponent->SetPositionAndRotation(position, rotation);
    if (parent) copy->transformComponent->Detach();
    PlaceCopy(*copy, parent);
    return copy;
}

// Copies the whole object that owns the component, then finds the counterpart by its index, which
// relies on the copy listing its components in the same order.
Component* Runtime::InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays) {
    const GameObject& source = *original.gameObject();
    GameObject* copy = Instantiate(source, parent, worldPositionStays);
    for (int i = 0; i < source.componentCount(); ++i) {
        if (source.GetComponentAt(i) == &original) return copy->GetComponentAt(i);
    }
    return nullptr;
}

}  // namespace engine
