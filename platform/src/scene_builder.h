// Builds object trees from content descriptions (scene files, template files).
//
// Objects and components are made first, without waking; once every object exists the fields are
// read, so a reference may point at any object of the file. Nothing is activated here.
#pragma once

#include "platform/engine/runtime.h"
#include "platform/json.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class SceneBuilder final : public ReferenceResolver {
public:
    // `objects` is the list of root descriptions; `scene` is null for templates.
    SceneBuilder(Runtime& runtime, std::string source, Json objects, Scene* scene);
    ~SceneBuilder() override;

    // Builds up to `budget` roots (then reads every field once all are built). Throws ContentError;
    // what was built is then deleted.
    void Build(std::size_t budget);
    bool built() const { return done; }
    float progress() const;
    // Hands the built roots to the caller, who places and activates them.
    std::vector<GameObject*> TakeRoots();

    GameObject* Resolve(const Json& value) override;

private:
    struct PendingFields {
        Component* component;
        const Json* description;
        std::string place;
        // An override names its component by "path" too.
        bool isOverride = false;
    };

    // One root and everything under it.
    GameObject* BuildObject(const Json& description, const std::string& place);
    // The object itself (new or a template's copy), attached under `parent`; `depth` is 1 for a root.
    GameObject* MakeObject(const Json& description, Transform* parent, const std::string& place, int depth);
    // Its name, id, flags, transform and components (their fields are read once every object exists).
    void ReadMembers(const Json& description, GameObject& object, const std::string& place);
    // New field values for components a template's copy already carries.
    void ReadOverrides(const Json& description, GameObject& object, const std::string& place);
    // An override's "as": a component of a type derived from `component`'s, with its field values,
    // in its place.
    Component* ReplaceWithDerived(GameObject& object, Component& component, const Json& as, const std::string& place);
    void ReadAllFields();
    void Discard();
    [[noreturn]] void Fail(const std::string& place, const std::string& message) const;

    Runtime& runtime;
    std::string source;
    Json objects;
    Scene* scene;
    std::size_t next = 0;
    bool done = false;
    std::vector<GameObject*> roots;
    std::vector<PendingFields> pending;
    std::map<std::string, GameObject*, std::less<>> ids;
};

}  // namespace engine
