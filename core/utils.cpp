/*
 * Walks two transform trees together, copying local poses from the first to the second and calling
 * itself for each matched pair of children.
 */
#include "core/utils.h"

using namespace engine;

namespace Game::GlobalComponent {

void Utils::CopyTransforms(const Transform* model, Transform* subject) {
    subject->SetLocalPosition(model->localPosition());
    subject->SetLocalRotation(model->localRotation());
    subject->SetLocalScale(model->localScale());
    for (int i = 0; i < model->childCount(); ++i) {
        const Transform* child = model->GetChild(i);
        Transform* counterpart = nullptr;
        // Trying the same index first keeps siblings of the same name paired in order, which a
        // search by name alone could not do.
        if (i < subject->childCount() && subject->GetChild(i)->name() == child->name()) {
            counterpart = subject->GetChild(i);
        } else {
            counterpart = subject->Find(child->name());
        }
        if (counterpart) CopyTransforms(child, counterpart);
    }
}

}  // namespace Game::GlobalComponent
