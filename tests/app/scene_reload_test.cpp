// Start, Menu, Game, Menu, Game in one run on the shipped content: after every change of scene
// the objects of the scene left behind are gone, and no manager still holds one of them.
#include "app/game_start.h"
#include "camera/camera_manager.h"
#include "core/scene_singleton.h"
#include "hero/entity_manager.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/temp_folder.h"
#include "platform/ui.h"
#include "ui/load_scene_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using Game::Character::CharacterController::PlayerManager;
using Game::Character::Extras::EntityManager;

namespace {

constexpr const char* kScript = "tests/fixtures/input/accept_and_play.txt";
// Every frame the tests play has this fixed step, so a length in seconds becomes a frame count; 2
// seconds is about 120 frames.
constexpr double kFrame = 1.0 / 60.0;

// The managers the city scene brings; each must hold its own copy there.
const std::vector<std::string> kGameManagers = {
    "CameraManager", "CameraCollision", "EffectManager", "TransparencyManager", "InputManager", "CursorLocking",
    "PoolManager",   "SectorManager",   "StashManager",  "PlayerManager",
};

// Goes depth first, adding the object before its children. The entries are Ref handles and not
// plain pointers, because they are looked at again after the scene has gone, when a destroyed
// object's handle tests false.
void Collect(GameObject& object, std::vector<Ref<GameObject>>& into) {
    into.emplace_back(&object);
    Transform* transform = object.transform();
    for (int i = 0; i < transform->childCount(); ++i) Collect(*transform->GetChild(i)->gameObject(), into);
}

// A snapshot of the scene's whole hierarchy at the time of the call; objects added to the scene
// later are not in it.
std::vector<Ref<GameObject>> ObjectsOf(const Scene& scene) {
    std::vector<Ref<GameObject>> objects;
    for (GameObject* root : scene.GetRootGameObjects()) Collect(*root, objects);
    return objects;
}

// Members are destroyed in reverse order, so the runtime goes before the log and the data folder.
// TearDown runs earlier still, while the runtime is alive.
class SceneReload : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolders::SetDataDir(data.path());
        Screen::SetSize(1280, 720, 96);  // the script's clicks are placed for the headless screen
        // A fresh store in memory, so that no preferences from an earlier run decide what the
        // Start scene shows.
        Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
    }
    void TearDown() override {
        Prefs::SetStore(nullptr);
        DataFolders::SetDataDir({});
    }

    // Plays frames until `name` is the active scene; false when it is not there in time.
    bool PlayUntil(const std::string& name, double seconds) {
        // At least one frame is played before the name is compared. The name alone decides, so
        // going to a scene with the same name as the current one would succeed after the first
        // frame.
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            runtime.Frame(kFrame);
            if (SceneManager::GetActiveScene().name() == name) return true;
        }
        return false;
    }
    void Play(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) runtime.Frame(kFrame);
    }

    bool IsLoaded(const Scene* scene) const {
        // Compares addresses only and never reads through `scene`, so the pointer of an unloaded
        // scene can be asked about.
        const auto& scenes = runtime.loadedScenes();
        return std::any_of(scenes.begin(), scenes.end(), [&](const auto& loaded) { return loaded.get() == scene; });
    }

    // Leaves the active scene for `next` by `leave`, then checks what is left of it.
    template <class Leave>
    void Change(const std::string& next, Leave leave) {
        const std::string left = SceneManager::GetActiveScene().name();
        // Name and handles are taken before `leave` runs, since the scene cannot be asked for them
        // afterwards.
        const std::vector<Ref<GameObject>> objects = ObjectsOf(SceneManager::GetActiveScene());
        ASSERT_FALSE(objects.empty()) << left;
        leave();
        ASSERT_TRUE(PlayUntil(next, 20)) << left << " to " << next;
        // A few more frames before counting, so the old objects need not all be gone in the very
        // frame the new scene becomes active.
        Play(0.2);
        const auto alive = std::count_if(objects.begin(), objects.end(), [](const Ref<GameObject>& o) { return static_cast<bool>(o); });
        EXPECT_EQ(alive, 0) << "objects of " << left << " alive in " << next;
        for (const SceneSingletonBase* place : SceneSingletons()) {
            const Component* held = place->held();
            // An empty place passes here, as the menu need not bring every manager;
            // ExpectGameManagers is where the city's must be filled.
            if (!held) continue;
            EXPECT_TRUE(IsLoaded(held->gameObject()->scene())) << place->name() << " holds an object of an unloaded scene in " << next;
            EXPECT_FALSE(held->IsDestroying()) << place->name();
        }
        const Component* hero = EntityManager::Instance().Player();
        EXPECT_TRUE(!hero || IsLoaded(hero->gameObject()->scene())) << "the entity registry's hero in " << next;
    }

    void ExpectGameManagers() {
        Scene& game = SceneManager::GetActiveScene();
        for (const std::string& name : kGameManagers) {
            const auto& places = SceneSingletons();
            const auto place = std::find_if(places.begin(), places.end(), [&](const SceneSingletonBase* p) { return p->name() == name; });
            ASSERT_NE(place, places.end()) << name;
            const Component* held = (*place)->held();
            ASSERT_NE(held, nullptr) << name;
            // Stricter than the check in Change: the holder must belong to the active city scene,
            // not just to some loaded one.
            EXPECT_EQ(held->gameObject()->scene(), &game) << name;
        }
        EXPECT_NE(EntityManager::Instance().Player(), nullptr);
        ASSERT_NE(PlayerManager::Instance(), nullptr);
        // The cast brings the hero to the registry's pointer type, so both sides are compared as
        // the same base.
        EXPECT_EQ(EntityManager::Instance().Player(), static_cast<EntityManager::HitEntity*>(PlayerManager::Instance()->Player.Get()));
    }

    void PressPlay() {
        auto* play = FindObjectOfType<LoadSceneController>();
        ASSERT_NE(play, nullptr);
        // Invokes the button's handler directly, so the second visit to the city does not depend
        // on the script's clicks or their timing.
        play->GetComponent<Button>()->onClick.Invoke();
    }

    TempFolder data;
    LogCapture log;
    Runtime runtime;
};

TEST_F(SceneReload, MenuAndCityTwiceLeaveNoManagerOnAnUnloadedScene) {
    runtime.System<InputSystem>().SetDriver(InputScript::Load(kScript));
    runtime.LoadScene(app::kFirstScene, LoadSceneMode::Single);
    runtime.Frame(kFrame);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Start");

    // The script accepts the gate, then presses Play.
    Change("Menu", [] {});
    const std::size_t inMenu = runtime.CountObjects();
    Change("Game", [] {});
    ExpectGameManagers();
    Play(2);
    // Sampled after 2 seconds of play; the second visit plays equally long before its count is
    // compared with this one.
    const std::size_t inCity = runtime.CountObjects();
    Change("Menu", [] { SceneManager::LoadScene("Menu"); });
    EXPECT_EQ(runtime.CountObjects(), inMenu) << "nothing piles up across a visit of the city";
    Change("Game", [this] { PressPlay(); });
    ExpectGameManagers();
    Play(2);
    EXPECT_EQ(runtime.CountObjects(), inCity);
    Change("Menu", [] { SceneManager::LoadScene("Menu"); });
    EXPECT_EQ(runtime.CountObjects(), inMenu);
    // The log spans the whole run, so an error during any of the scene changes fails here;
    // warnings are let through.
    for (const LogEntry& entry : log.entries()) {
        EXPECT_TRUE(entry.type != LogType::Error && entry.type != LogType::Exception) << entry.message;
    }
}

}  // namespace
