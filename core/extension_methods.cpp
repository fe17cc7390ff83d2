/*
 * Strips a transform of its children, last one first.
 */
#include "core/extension_methods.h"

using namespace engine;

void ExtensionMethods::DestroyChildrens(Transform* transform) {
    while (transform->childCount() > 0) {
        Transform* child = transform->GetChild(transform->childCount() - 1);
        // Destruction is deferred, so without detaching, childCount would not fall and the loop
        // would not end.
        child->SetParent(nullptr);
        Destroy(child->gameObject());
    }
}
