// The camera rig with its collision, and the boxes that stand in its way.
#pragma once

#include "camera/camera_collision.h"
#include "camera/collision_config.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "tests/camera/camera_rig.h"
#include "tests/camera/config_fixture.h"

#include <filesystem>
#include <string>

namespace camera_testing {

// A solid box `size` big centred on `center`.
inline engine::GameObject* Box(engine::Vector3 center, engine::Vector3 size, const std::string& tag = "Untagged") {
    engine::GameObject* box = engine::GameObject::Create("Box");
    box->SetTag(tag);
    box->transform()->SetPosition(center);
    box->AddComponent<engine::BoxCollider>()->SetSize(size);
    return box;
}

// A mesh renderer with a material of its own, white with the alpha given.
inline engine::Material* Paint(engine::GameObject* object, float alpha = 1.0f) {
    engine::Material* material = engine::Material::Create(nullptr);
    material->SetColor(engine::Color(1, 1, 1, alpha));
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return material;
}

// Fresh content and data folders, made before the runtime, so the built-in tables apply; the
// project defines the tags the collision reads.
struct FreshFolders {
    FreshFolders() {
        const std::filesystem::path settings = folders.content() / "settings/project.json";
        std::filesystem::create_directories(settings.parent_path());
        engine::Files::WriteAllText(settings, R"({"tags": ["Untagged", "Player", "CameraTransparent", "MainCamera"]})");
    }
    ConfigFolders folders;
};

class CollisionRigTest : private FreshFolders, public CameraRigTest {
protected:
    CollisionRigTest() : CameraRigTest(engine::RuntimeOptions{folders.content().string()}) {}

    // The collision goes on the camera object after the manager, as in the game's rig.
    void WakeWithCollision(CameraMode* start) {
        cameraObject->AddComponent<CollisionConfig>();
        collision = cameraObject->AddComponent<CameraCollision>();
        Wake(start);
        Step();
    }

    ConfigFolders& configFolders() { return folders; }

    CameraCollision* collision = nullptr;
};

}  // namespace camera_testing
