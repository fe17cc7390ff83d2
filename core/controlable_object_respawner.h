// A respawner whose template can be exchanged while the game runs (the garage's vehicle, races).
#pragma once

#include "core/object_respawner.h"

namespace Game::GlobalComponent {

class ControlableObjectRespawner : public ObjectRespawner {
public:
    // A new template (and kind, unless None) that spawns at once when the respawner is live;
    // with instantReturn the object held now goes back to its pool first, else it stays and the
    // new template comes only after it was lost.
    void SetNewObject(engine::GameObject* newObject, RespawnedObjectType newObjectType, bool instantReturn);
    engine::GameObject* GetControlledObject() const { return controlledObject.Get(); }

    static void Describe(engine::TypeBuilder<ControlableObjectRespawner>& t) {}
};

}  // namespace Game::GlobalComponent
