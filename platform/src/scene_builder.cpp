#include "platform/src/scene_builder.h"

#include "platform/engine/layers.h"
#include "platform/json.h"

namespace engine {

SceneBuilder::SceneBuilder(Runtime& runtime, std::string source, Json objects, Scene* scene)
    : runtime(runtime), source(std::move(source)), objects(std::move(objects)), scene(scene) {
    if (!this->objects.is_array()) Fail("objects", "expected a list of objects");
}

SceneBuilder::~SceneBuilder() { Discard(); }

void SceneBuilder::Fail(const std::string& place, const std::string& message) const {
    throw ContentError(source + ": " + place + ": " + message);
}

float SceneBuilder::progress() const {
    return objects.empty() ? 1.0f : static_cast<float>(next) / static_cast<float>(objects.size());
}

void SceneBuilder::Build(std::size_t budget) {
    try {
        for (; next < objects.size() && budget > 0; ++next, --budget) {
            roots.push_back(BuildObject(objects[next], nullptr, "objects[" + std::to_string(next) + "]"));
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

std::vector<GameObject*> SceneBuilder::TakeRoots() {
    std::vector<GameObject*> out;
    out.swap(roots);
    return out;
}

void SceneBuilder::Discard() {
    for (GameObject* root : roots) runtime.DeleteDetached(root);
    roots.clear();
    pending.clear();
}

GameObject* SceneBuilder::BuildObject(const Json& d, Transform* parent, const std::string& place) {
    if (!d.is_object()) Fail(place, "expected an object");
    auto text = [&](const char* key, const std::string& fallback) {
        auto it = d.find(key);
        if (it == d.end()) return fallback;
        if (!it->is_string()) Fail(place + "." + key, "expected a text");
        return it->get<std::string>();
    };

    GameObject* object = nullptr;
    if (auto it = d.find("template"); it != d.end()) {
        if (!it->is_string()) Fail(place + ".template", "expected a template path");
        GameObject* original = runtime.LoadTemplate(it->get<std::string>());
        if (!original) Fail(place + ".template", "no template '" + it->get<std::string>() + "'");
        object = runtime.CloneDetached(*original, scene);
    } else {
        if (!d.contains("name")) Fail(place, "an object needs a name");
        object = runtime.NewDetached(text("name", ""), scene);
    }
    if (parent) runtime.AttachDetached(*object, *parent);
    if (d.contains("name")) object->SetName(text("name", ""));

    try {
        for (const auto& [key, value] : d.items()) {
            const std::string at = place + "." + key;
            if (key == "name" || key == "template" || key == "components" || key == "children") continue;
            if (key == "id") {
                if (!value.is_string()) Fail(at, "expected a text");
                if (!ids.emplace(value.get<std::string>(), object).second) Fail(at, "the id '" + value.get<std::string>() + "' is used twice");
            } else if (key == "active") {
                if (!value.is_boolean()) Fail(at, "expected true or false");
                object->activeSelfFlag = value.get<bool>();
            } else if (key == "tag") {
                if (!value.is_string() || Tags::IndexOf(value.get<std::string>()) < 0) Fail(at, "not a tag of the project settings");
                object->tagIndex = Tags::IndexOf(value.get<std::string>());
            } else if (key == "layer") {
                int layer = value.is_string() ? LayerMask::NameToLayer(value.get<std::string>()) : value.is_number_integer() ? value.get<int>() : -1;
                if (layer < 0 || layer > 31) Fail(at, "not a layer of the project settings");
                object->layerIndex = layer;
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vector3 v;
                try {
                    FieldCodec<Vector3>::Read(value, v, nullptr);
                } catch (const ContentError& e) {
                    Fail(at, e.what());
                }
                Transform* t = object->transform();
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
                runtime.AddComponentTo(*object, component, *type);
                if (auto e = c.find("enabled"); e != c.end()) {
                    auto* b = dynamic_cast<Behaviour*>(component);
                    if (!b || !e->is_boolean()) Fail(at + ".enabled", "only behaviours have enabled, true or false");
                    b->enabledFlag = e->get<bool>();
                }
                pending.push_back({component, &c, at + " (" + typeName + ")"});
            }
        }

        if (auto it = d.find("children"); it != d.end()) {
            if (!it->is_array()) Fail(place + ".children", "expected a list");
            for (std::size_t i = 0; i < it->size(); ++i) {
                BuildObject((*it)[i], object->transform(), place + ".children[" + std::to_string(i) + "]");
            }
        }
    } catch (...) {
        if (!parent) runtime.DeleteDetached(object);
        throw;
    }
    return object;
}

void SceneBuilder::ReadAllFields() {
    for (const PendingFields& p : pending) {
        try {
            p.component->type().ReadFields(*p.component, *p.description, this, {"type", "enabled"});
        } catch (const ContentError& e) {
            Fail(p.place, e.what());
        }
    }
    pending.clear();
}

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
