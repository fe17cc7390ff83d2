/*
 * Reuses copies of a prefab, treating a copy as free once it is inactive. InitObject hands out a
 * free copy or instantiates one and records it under the prefab's instance ID; DestroyObject frees
 * a copy by switching it off, at once or through a coroutine.
 */
#include "core/brontel_pool_manager.h"

#include <algorithm>

using namespace engine;

BrontelPoolManager* BrontelPoolManager::Instance() { return instance.GetOrFind(); }

void BrontelPoolManager::Awake() { instance.Register(this); }

void BrontelPoolManager::OnDestroy() { instance.Clear(this); }

GameObject* BrontelPoolManager::InitObject(GameObject* prefab, const Vector3& position, const Quaternion& rotation,
                                           Transform* parent) {
    std::vector<Ref<GameObject>>& copies = pool[prefab->GetInstanceID()];
    // Destroyed copies must go first, because the search below dereferences every entry.
    std::erase_if(copies, [](const Ref<GameObject>& copy) { return !copy; });
    // A copy also counts as vacant when only a parent above it is inactive.
    auto vacant = std::find_if(copies.begin(), copies.end(),
                               [](const Ref<GameObject>& copy) { return !copy->activeInHierarchy(); });
    if (vacant == copies.end()) {
        GameObject* copy = Instantiate(prefab, position, rotation, parent);
        copies.emplace_back(copy);
        return copy;
    }
    GameObject* copy = vacant->Get();
    copy->transform()->SetPositionAndRotation(position, rotation);
    if (parent) copy->transform()->SetParent(parent, true);
    copy->SetActive(true);
    return copy;
}

void BrontelPoolManager::DestroyObject(GameObject* object, float time) {
    if (time == 0) {
        object->SetActive(false);
        return;
    }
    StartCoroutine(DeactivateLater(object, time));
}

// Takes a Ref rather than a pointer, so an object destroyed during the wait can be detected
// afterwards.
Routine BrontelPoolManager::DeactivateLater(Ref<GameObject> object, float time) {
    co_await WaitForSeconds(time);
    if (object) object->SetActive(false);
}

ENGINE_TYPE(BrontelPoolManager, engine::Behaviour)
