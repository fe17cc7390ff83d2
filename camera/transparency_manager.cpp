/*
 * Keeps a list of reported objects and moves the alpha of their shared materials a little each
 * frame. UpdateObject adds an object or renews its record; Update ages the records, picks the
 * direction of each fade and drops a record once its alpha is back. The two are linked only
 * through the record's timer, so whoever reports an object must go on doing so for as long as it
 * should stay faded.
 */
#include "camera/transparency_manager.h"

#include "camera/math.h"
#include "input/camera_instance.h"
#include "platform/render.h"

#include <algorithm>

using namespace engine;

ENGINE_TYPE(TransparencyManager, Behaviour)

namespace {

// An alpha this close to the recorded one counts as back. The smoothing in floats can stall an
// ulp short of its goal, where an exact test would keep the object in the list for good.
constexpr float kAlphaBack = 1e-5f;

Material* SharedMaterial(const GameObject* object) {
    const MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
    return renderer ? renderer->sharedMaterial() : nullptr;
}

}  // namespace

TransparencyManager* TransparencyManager::Instance() {
    return instance.GetOr([] { return CameraInstance::CreateInstance<TransparencyManager>("TransparencyManager"); });
}

void TransparencyManager::Describe(TypeBuilder<TransparencyManager>& t) {
    t.Field("TransparencyMax", &TransparencyManager::TransparencyMax);
    t.Field("TransparencyFadeOut", &TransparencyManager::TransparencyFadeOut);
    t.Field("TransparencyFadeIn", &TransparencyManager::TransparencyFadeIn);
}

void TransparencyManager::Awake() {
    instance.Register(this);
    objects.clear();
}

void TransparencyManager::UpdateObject(GameObject* object) {
    // A repeated report only renews the timer. Reading the alpha again here would record a
    // half-faded value as the original, and the object would never get back to its true one.
    for (Entry& entry : objects) {
        if (entry.first.Get() == object) {
            entry.second.fadeIn = true;
            entry.second.fadeoutTimer = 0.0f;
            return;
        }
    }
    objects.emplace_back(object, TransObject{GetAlpha(object), true, 0.0f});
}

// The pointer leads into the list, so it holds only until the next UpdateObject or Update, which
// may move or erase entries.
const TransparencyManager::TransObject* TransparencyManager::Find(const GameObject* object) const {
    for (const Entry& entry : objects) {
        if (entry.first.Get() == object) return &entry.second;
    }
    return nullptr;
}

void TransparencyManager::Update() {
    const float dt = Time::deltaTime();
    // A destroyed object has no material left to restore.
    std::erase_if(objects, [](const Entry& entry) { return !entry.first; });
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        GameObject* object = it->first.Get();
        TransObject& record = it->second;
        // Reports set the timer back to zero. With frames of 0.04 s and no report it reads 0.04,
        // 0.08, then 0.12, which is over 0.1, so the third frame starts the fade back.
        record.fadeoutTimer += dt;
        if (record.fadeoutTimer > fadeoutTimerMax) record.fadeIn = false;
        const float current = GetAlpha(object);
        float alpha;
        if (record.fadeIn) {
            alpha = Math::SmoothDamp(current, TransparencyMax, fadeVelocity, TransparencyFadeIn, Mathf::Infinity, dt);
        } else {
            alpha = Math::SmoothDamp(current, record.originalAlpha, fadeVelocity, TransparencyFadeOut, Mathf::Infinity, dt);
            if (Mathf::Abs(alpha - record.originalAlpha) < kAlphaBack) {
                // The objects after this one wait for the next frame.
                SetAlpha(object, record.originalAlpha);
                // Erasing invalidates the iterator, so the loop must not go on from it.
                objects.erase(it);
                return;
            }
        }
        SetAlpha(object, alpha);
    }
}

void TransparencyManager::OnApplicationQuit() {
    for (const Entry& entry : objects) {
        // An object may have been destroyed since the last Update cleared the list.
        if (GameObject* object = entry.first.Get()) SetAlpha(object, entry.second.originalAlpha);
    }
}

float TransparencyManager::GetAlpha(const GameObject* object) {
    const Material* material = SharedMaterial(object);
    return material ? material->color().a : 1.0f;
}

void TransparencyManager::SetAlpha(GameObject* object, float alpha) {
    Material* material = SharedMaterial(object);
    if (!material) return;
    Color color = material->color();
    color.a = alpha;
    material->SetColor(color);
}
