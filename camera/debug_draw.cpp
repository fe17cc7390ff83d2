/*
 * Keeps a fixed set of marker spheres and shows one of them on request. Sphere picks a record and
 * Show fills it in; Update counts the timers down and hides a sphere when its time is over, which
 * frees it for reuse. Awake has to run first, because new spheres hang under the root it makes.
 */
#include "camera/debug_draw.h"

#include "input/camera_instance.h"
#include "platform/render.h"

#include <algorithm>

using namespace engine;

ENGINE_TYPE(DebugDraw, Behaviour)

bool DebugDraw::Enabled = true;

DebugDraw* DebugDraw::Instance() {
    return instance.GetOr([] { return CameraInstance::CreateInstance<DebugDraw>("DebugDraw"); });
}

void DebugDraw::Awake() {
    instance.Register(this);
    debugRoot = GameObject::Create("DebugRoot", transform());
}

void DebugDraw::Update() {
    if (debugRoot && debugRoot->activeSelf() != Enabled) debugRoot->SetActive(Enabled);
    for (DbgObject& record : dbgObjects) {
        if (!record.obj) continue;
        --record.timer;
        // A timer of 2 goes 1, 0, -1, so the third Update after Show hides the sphere.
        if (record.timer < 0 && record.obj->activeSelf()) record.obj->SetActive(false);
    }
}

void DebugDraw::Sphere(Vector3 pos, float scale, Color color, int time) {
    DbgObject* empty = nullptr;
    for (DbgObject& record : dbgObjects) {
        if (!record.obj) {
            empty = &record;
        } else if (!record.obj->activeSelf()) {
            Show(record, pos, scale, color, time);
            return;
        }
    }
    if (empty) {
        GameObject* sphere = CreatePrimitive(PrimitiveType::Sphere);
        sphere->transform()->SetParent(debugRoot->transform(), false);
        Material* material = Material::Create(Shader::Find("VertexLit"));
        // A material of its own, so the colour set in Show does not reach the other spheres.
        sphere->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
        empty->obj = sphere;
        Show(*empty, pos, scale, color, time);
        return;
    }
    // Every record holds a showing sphere here, so no timer left over from a hidden one is
    // compared.
    auto closest = std::min_element(dbgObjects.begin(), dbgObjects.end(),
                                    [](const DbgObject& a, const DbgObject& b) { return a.timer < b.timer; });
    Show(*closest, pos, scale, color, time);
}

void DebugDraw::Show(DbgObject& record, Vector3 pos, float scale, Color color, int time) {
    GameObject* obj = record.obj.Get();
    obj->SetActive(true);
    obj->transform()->SetPosition(pos);
    obj->transform()->SetLocalScale(Vector3::one * scale);
    obj->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(color);
    record.timer = time;
}
