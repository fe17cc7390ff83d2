/*
 * Turns a JSON list of objects into detached object trees. Build works in two passes: BuildObject
 * makes each entry with its components and children and notes the components' fields in pending;
 * after the last entry ReadAllFields fills them, because a ref may name an id that appears later.
 * TakeRoots then hands the trees to the caller; until that happens the builder owns them, and a
 * failure or the destructor deletes them. The pending entries point into objects, so that JSON
 * must not change between the passes.
 */
#include "platform/src/scene_builder.h"

#include "platform/engine/layers.h"
#include "platform/json.h"

#include <algorithm>

namespace engine {

SceneBuilder::SceneBuilder(Runtime& runtime, std::string source, Json objects, Scene* scene)
    : runtime(runtime), source(std::move(source)), objects(std::move(objects)), scene(scene) {
    // The parameter of the same name has been moved from, hence the this->.
    if (!this->objects.is_array()) Fail("objects", "expected a list of objects");
}

SceneBuilder::~SceneBuilder() { Discard(); }

void SceneBuilder::Fail(const std::string& place, const std::string& message) const {
    throw ContentError(source + ": " + place + ": " + message);
}

float SceneBuilder::progress() const {
    return objects.empty() ? 1.0f : static_cast<float>(next) / static_cast<float>(objects.size());
}

// The budget counts top-level entries, however large their trees. Twelve entries with a budget of
// 5 take three calls, of 5, 5 and 2, and the third also reads the fields. An empty list is done at
// the first call, even with a budget of 0.
void SceneBuilder::Build(std::size_t budget) {
    try {
        for (; next < objects.size() && budget > 0; ++next, --budget) {
            roots.push_back(BuildObject(objects[next], "objects[" + std::to_string(next) + "]"));
        }
        if (next == objects.size() && !done) {
            ReadAllFields();
            done = true;
        }
    } catch (...) {
        Discard();
        throw;
    }
}

// Leaves roots empty, so the destructor no longer deletes what the caller has taken over.
std::vector<GameObject*> SceneBuilder::TakeRoots() {
    std::vector<GameObject*> out;
    out.swap(roots);
    return out;
}

// pending is cleared too, since its entries point at components that went with the roots.
void SceneBuilder::Discard() {
    for (GameObject* root : roots) runtime.DeleteDetached(root);
    roots.clear();
    pending.clear();
}

namespace {

// Far above any scene or template the game has; deeper trees are refused before the engine's own
// walks over the hierarchy could run out of stack.
constexpr int kMaxObjectDepth = 1000;

// Levels of the tree under `root`, the root included.
int TreeHeight(const Transform& root) {
    int height = 0;
    std::vector<std::pair<const Transform*, int>> open{{&root, 1}};
    while (!open.empty()) {
        const auto [t, level] = open.back();
        open.pop_back();
        height = std::max(height, level);
        for (int i = 0; i < t->childCount(); ++i) open.emplace_back(t->GetChild(i), level + 1);
    }
    return height;
}

// The templates being built, innermost last: a template that contains itself is refused.
thread_local std::vector<const std::string*> buildingSources;

}  // namespace

GameObject* SceneBuilder::BuildObject(const Json& d, const std::string& place) {
    // Loading a template from MakeObject can bring another builder to work on this thread. If A
    // holds B and B holds A, the second build of A finds its source still on the stack and fails
    // instead of recursing without end. Texts are compared, not addresses, because each builder
    // has its own copy.
    if (std::find_if(buildingSources.begin(), buildingSources.end(), [&](const std::string* s) { return *s == source; }) !=
        buildingSources.end()) {
        Fail(place, "the template contains itself");
    }
    buildingSources.push_back(&source);
    struct Guard {
        ~Guard() { buildingSources.pop_back(); }
    } guard;

    // Depth first, in file order, with our own stack: no nesting the file allows can exhaust the thread's.
    struct Open {
        const Json* description;
        Transform* parent;
        std::string place;
        int depth;
    };
    std::vector<Open> open{{&d, nullptr, place, 1}};
    GameObject* root = nullptr;
    try {
        while (!open.empty()) {
            // Moved out before the pushes below, which may reallocate the stack.
            Open next = std::move(open.back());
            open.pop_back();
            GameObject* object = MakeObject(*next.description, next.parent, next.place, next.depth);
            // Noted before its members are read, so a failure there still deletes it; later
            // objects hang under it and go with it.
            if (!root) root = object;
            // Overrides are read here, before this entry's own children exist, so an override path
            // finds children that came with the template, not those listed in the entry.
            ReadMembers(*next.description, *object, next.place);
            if (auto it = next.description->find("children"); it != next.description->end()) {
                if (!it->is_array()) Fail(next.place + ".children", "expected a list");
                // Pushed last to first so that the first child is popped first: [a, b] gives a,
                // then a's own children, then b.
                for (std::size_t i = it->size(); i-- > 0;) {
                    open.push_back({&(*it)[i], object->transform(), next.place + ".children[" + std::to_string(i) + "]", next.depth + 1});
                }
            }
        }
    } catch (...) {
        if (root) runtime.DeleteDetached(root);
        throw;
    }
    return root;
}

GameObject* SceneBuilder::MakeObject(const Json& d, Transform* parent, const std::string& place, int depth) {
    if (!d.is_object()) Fail(place, "expected an object");
    GameObject* object = nullptr;
    if (auto it = d.find("template"); it != d.end()) {
        if (!it->is_string()) Fail(place + ".template", "expected a template path");
        GameObject* original = runtime.LoadTemplate(it->get<std::string>());
        if (!original) Fail(place + ".template", "no template '" + it->get<std::string>() + "'");
        // The copy's root sits at depth, so the deepest level is depth - 1 plus the height: at
        // depth 998 a template of height 3 reaches 1000 and passes, at 999 it is refused. Testing
        // before the clone leaves no copy to clean up.
        if (depth - 1 + TreeHeight(*original->transform()) > kMaxObjectDepth) {
            Fail(place + ".template", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        }
        object = runtime.CloneDetached(*original, scene);
    } else {
        if (depth > kMaxObjectDepth) Fail(place, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        if (!d.contains("name")) Fail(place, "an object needs a name");
        object = runtime.NewDetached("", scene);
    }
    if (parent) runtime.AttachDetached(*object, *parent);
    return object;
}

void SceneBuilder::ReadMembers(const Json& d, GameObject& object, const std::string& place) {
    for (const auto& [key, value] : d.items()) {
        const std::string at = place + "." + key;
        if (key == "template" || key == "components" || key == "children" || key == "overrides") continue;
        if (key == "name") {
            if (!value.is_string()) Fail(at, "expected a text");
            object.SetName(value.get<std::string>());
        } else if (key == "id") {
            if (!value.is_string()) Fail(at, "expected a text");
            // An id must be unique across the builder's entries; Resolve looks it up when the
            // fields are read.
            if (!ids.emplace(value.get<std::string>(), &object).second) Fail(at, "the id '" + value.get<std::string>() + "' is used twice");
        } else if (key == "active") {
            if (!value.is_boolean()) Fail(at, "expected true or false");
            // Set directly, not through SetObjectActive, so this sends no message while the tree
            // is still being built.
            object.activeSelfFlag = value.get<bool>();
        } else if (key == "tag") {
            if (!value.is_string() || Tags::IndexOf(value.get<std::string>()) < 0) Fail(at, "not a tag of the project settings");
            object.tagIndex = Tags::IndexOf(value.get<std::string>());
        } else if (key == "layer") {
            // Takes a name or a whole number; another kind becomes -1 and fails the range test.
            int layer = value.is_string() ? LayerMask::NameToLayer(value.get<std::string>()) : value.is_number_integer() ? value.get<int>() : -1;
            if (layer < 0 || layer > 31) Fail(at, "not a layer of the project settings");
            object.layerIndex = layer;
        } else if (key == "position" || key == "rotation" || key == "scale") {
            Vector3 v;
            try {
                FieldCodec<Vector3>::Read(value, v, nullptr);
            } catch (const ContentError& e) {
                Fail(at, e.what());
            }
            Transform* t = object.transform();
            if (key == "position") t->SetLocalPosition(v);
            if (key == "rotation") t->SetLocalRotation(Quaternion::Euler(v));
            if (key == "scale") t->SetLocalScale(v);
        } else {
            Fail(at, "unknown member");
        }
    }

    if (auto it = d.find("components"); it != d.end()) {
        if (!it->is_array()) Fail(place + ".components", "expected a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            const std::string at = place + ".components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) Fail(at, "a component needs a type");
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeInfo::Find(typeName);
            if (!type) Fail(at, "unknown component type '" + typeName + "'");
            if (type == &TypeInfo::Of<Transform>()) Fail(at, "every object has its transform; set position, rotation and scale");
            Component* component = type->Create();
            if (!component) Fail(at, "the type '" + typeName + "' cannot be created");
            runtime.AddComponentTo(object, component, *type);
            if (auto e = c.find("enabled"); e != c.end()) {
                auto* b = dynamic_cast<Behaviour*>(component);
                if (!b || !e->is_boolean()) Fail(at + ".enabled", "only behaviours have enabled, true or false");
                b->enabledFlag = e->get<bool>();
            }
            // The place is stored along with the fields so that an error found in ReadAllFields
            // still names this component.
            pending.push_back({component, &c, at + " (" + typeName + ")"});
        }
    }
    ReadOverrides(d, object, place);
}

// An entry picks the first component of the target whose type is, or derives from, the named one;
// further matches are left alone. Its fields are queued after those of the entry's own components,
// so where both set the same member the override is read last.
void SceneBuilder::ReadOverrides(const Json& d, GameObject& object, const std::string& place) {
    auto it = d.find("overrides");
    if (it == d.end()) return;
    if (!d.contains("template")) Fail(place + ".overrides", "only a template's copy has fields to override");
    if (!it->is_array()) Fail(place + ".overrides", "expected a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& o = (*it)[i];
        const std::string at = place + ".overrides[" + std::to_string(i) + "]";
        if (!o.is_object() || !o.contains("type") || !o["type"].is_string()) Fail(at, "an override needs a type");
        GameObject* target = &object;
        if (auto path = o.find("path"); path != o.end()) {
            if (!path->is_string()) Fail(at + ".path", "expected a child path");
            Transform* child = object.transform()->Find(path->get<std::string>());
            if (!child) Fail(at + ".path", "no child '" + path->get<std::string>() + "'");
            target = child->gameObject();
        }
        const std::string typeName = o["type"].get<std::string>();
        const TypeInfo* type = TypeInfo::Find(typeName);
        if (!type) Fail(at, "unknown component type '" + typeName + "'");
        Component* component = nullptr;
        for (const auto& c : target->components) {
            if (c->type().IsA(*type)) {
                component = c.get();
                break;
            }
        }
        if (!component) Fail(at, "'" + target->name() + "' has no " + typeName);
        if (auto as = o.find("as"); as != o.end()) component = ReplaceWithDerived(*target, *component, *as, at + ".as");
        if (auto e = o.find("enabled"); e != o.end()) {
            auto* b = dynamic_cast<Behaviour*>(component);
            if (!b || !e->is_boolean()) Fail(at + ".enabled", "only behaviours have enabled, true or false");
            b->enabledFlag = e->get<bool>();
        }
        pending.push_back({component, &o, at + " (" + typeName + ")", true});
    }
}

namespace {

// The copy's references already point into it.
class SameObjects final : public CloneMap {
public:
    Object* Map(Object* original) const override { return original; }
};

}  // namespace

// Exchanges a component for one of a strictly derived type; the same type is refused. The base
// type's CopyFields carries the fields over, and the enabled flag follows separately. The old
// component is deleted at the end, so the caller must go on with the returned pointer.
Component* SceneBuilder::ReplaceWithDerived(GameObject& object, Component& component, const Json& as, const std::string& place) {
    const TypeInfo* type = as.is_string() ? TypeInfo::Find(as.get<std::string>()) : nullptr;
    if (!type || type == &component.type() || !type->IsA(component.type())) {
        Fail(place, "expected a component type derived from " + component.type().name());
    }
    Component* replacement = type->Create();
    if (!replacement) Fail(place, "the type '" + type->name() + "' cannot be created");
    component.type().CopyFields(*replacement, component, SameObjects());
    auto* was = dynamic_cast<Behaviour*>(&component);
    if (auto* b = dynamic_cast<Behaviour*>(replacement); b && was) b->enabledFlag = was->enabledFlag;
    // An earlier entry may already have queued fields for the old component; without this they
    // would be read into freed memory.
    for (PendingFields& p : pending) {
        if (p.component == &component) p.component = replacement;
    }
    runtime.ReplaceComponentOf(object, component, replacement, *type);
    return replacement;
}

// Keeps the order of queueing and passes this builder along for object references. The names in
// braces are members already consumed when the entry was queued.
void SceneBuilder::ReadAllFields() {
    for (const PendingFields& p : pending) {
        try {
            if (p.isOverride) {
                p.component->type().ReadFields(*p.component, *p.description, this, {"type", "enabled", "path", "as"});
            } else {
                p.component->type().ReadFields(*p.component, *p.description, this, {"type", "enabled"});
            }
        } catch (const ContentError& e) {
            Fail(p.place, e.what());
        }
    }
    pending.clear();
}

// A ref finds an object of this builder by its id; a template path gives the loaded original
// itself, not a copy. Errors carry no place here, as ReadAllFields adds it.
GameObject* SceneBuilder::Resolve(const Json& value) {
    if (auto it = value.find("ref"); it != value.end()) {
        if (!it->is_string()) throw ContentError("a ref names an id");
        auto found = ids.find(it->get<std::string>());
        if (found == ids.end()) throw ContentError("no object with id '" + it->get<std::string>() + "'");
        return found->second;
    }
    const Json& path = value["template"];
    if (!path.is_string()) throw ContentError("a template reference names a path");
    GameObject* original = runtime.LoadTemplate(path.get<std::string>());
    if (!original) throw ContentError("no template '" + path.get<std::string>() + "'");
    return original;
}

}  // namespace engine
