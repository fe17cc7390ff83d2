// The hero switch: the stored hero replaces the scene's at start, a switch puts a new body in the
// old one's pose with its own stats, camera mode, camera collision and UI, and the return brings
// the default body back.
#include "camera/camera_collision.h"
#include "camera/camera_manager.h"
#include "camera/camera_mode.h"
#include "combat/weapon_controller.h"
#include "hero/animation_controller.h"
#include "hero/entity_manager.h"
#include "hero/player.h"
#include "hero/player_controller.h"
#include "hero/player_manager.h"
#include "hero/player_setuper.h"
#include "hero/player_setuper_helper.h"
#include "hero/stuff_manager.h"
#include "hero/super_kick.h"
#include "input/desktop_controls.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/temp_folder.h"
#include "platform/ui.h"
#include "progression/game_item_weapon.h"
#include "progression/items_manager.h"
#include "progression/player_store_profile.h"
#include "tests/platform/engine_test_support.h"
#include "ui/character_stat_display.h"
#include "ui/ui_set_up_helper.h"
#include "ui/upgrade_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using namespace Game::Character::CharacterController;
using Game::Character::Extras::EntityManager;
using Game::Character::Stats::CharacterStatDisplay;
using Game::Tools::PlayerSetuper;

namespace {

// The camera rig of the game's scene: the two third-person modes, the collision and its configuration.
constexpr const char* kRig = R"({"name": "Rig", "children": [
  {"name": "ThirdPersonMode", "id": "thirdPerson", "components": [{"type": "ThirdPersonCameraMode"}, {"type": "ThirdPersonConfig"}]},
  {"name": "BigMode", "components": [{"type": "ThirdPersonCameraModeBIG"}, {"type": "ThirdPersonConfigBIG"}]},
  {"name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraManager", "ActivateModeOnStart": {"ref": "thirdPerson"}},
                                    {"type": "CollisionConfig"}, {"type": "CameraCollision"}]}]})";

// The level screen's buttons the switch hands over or shows, and a car and a tank panel.
constexpr const char* kUI = R"({"name": "UI", "components": [{"type": "UISetUpHelper"}], "children": [
  {"name": "Sprint"}, {"name": "Rope"}, {"name": "Fly"}, {"name": "Kick"},
  {"name": "HealthBar", "components": [{"type": "CharacterStatDisplay"}]},
  {"name": "StaminaBar", "components": [{"type": "CharacterStatDisplay"}]},
  {"name": "Canvas", "children": [{"name": "Game", "children": [{"name": "Controls", "components": [{"type": "MenuPanelManager"}, {"type": "ControlsPanelManager"}], "children": [
    {"name": "Character", "components": [{"type": "ControlPanel", "ControlsType": 2}], "children": [
      {"name": "OnGroundControls", "children": [{"name": "Transformation"}, {"name": "GetInButton"}]}]},
    {"name": "Car", "components": [{"type": "ControlPanel", "ControlsType": 5}], "children": [{"name": "Transformation"}, {"name": "GetOutButton"}]},
    {"name": "Tank", "components": [{"type": "ControlPanel", "ControlsType": 6}], "children": [{"name": "Transformation"}, {"name": "GetOutButton"}]}
  ]}]}]}]})";

// The street's box is 1 high with its centre at y -0.5, so its top lies at y 0 and the default
// hero starts standing on it. The spot is off the origin and within the 50 units the box reaches
// to each side.
constexpr Vector3 kStand{12, 0, -7};
// Degrees about the vertical axis.
constexpr float kHeading = 35;

// Builds a scene with a street, a camera rig, a UI and the default hero, but no PlayerManager. A
// test first adds what the start switch should find, such as stored prefs, extra components or
// items, then calls Wake(). Until then manager is null and Current() must not be called.
class HeroSwitchTest : public engine::testing::EngineTest {
protected:
    // The outside services the switched-in heroes ask keep their files in a test's own folder.
    const engine::TestDataFolder data;

    // The order matters: the rig has to exist before CameraManager::Instance() is asked for, and
    // the UI before the hero's links are looked up in it.
    HeroSwitchTest() {
        // Preferences live in memory for the test, so a hero index stored by one case does not
        // decide the starting hero of the next.
        Prefs::SetStore(std::make_unique<MemoryPrefsStore>());
        PlayerStoreProfile::ClearLoadout();
        GameObject* street = GameObject::Create("Street");
        street->SetLayer(LayerMask::NameToLayer("Terrain"));
        street->transform()->SetPosition({0, -0.5f, 0});
        street->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        Instantiate(runtime.CreateTemplate(Json::parse(kRig), "rig"));
        cameras = CameraManager::Instance();
        ui = Instantiate(runtime.CreateTemplate(Json::parse(kUI), "ui"));
        // An instantiated copy gets "(Clone)" after its template's name, as the switched-in bodies
        // show; the scene's own UI and hero get plain names instead.
        ui->SetName("UI");
        defaultHero = Instantiate(runtime.LoadTemplate("Characters/Hero"), kStand, Quaternion::Euler(0, kHeading, 0));
        defaultHero->SetName("Hero");
        auto* body = defaultHero->GetComponent<AnimationController>();
        // These links are set on the default hero alone. A test that finds them on a switched-in
        // body therefore knows that the switch handed them over.
        body->SprintButton = Child("Sprint");
        body->ShootRopeButtons = {Child("Rope")};
        body->FlyInputs = {Child("Fly")};
        Player* hero = defaultHero->GetComponent<Player>();
        hero->Health.StatDisplay = Child("HealthBar")->GetComponent<CharacterStatDisplay>();
        hero->stats.stamina.StatDisplay = Child("StaminaBar")->GetComponent<CharacterStatDisplay>();
    }
    // The loadout and the preference store are static and outlive the fixture, so both are put
    // back here. The loadout is cleared while the memory store is still installed.
    ~HeroSwitchTest() override {
        PlayerStoreProfile::ClearLoadout();
        Prefs::SetStore(nullptr);
    }

    // The path runs down from the UI root with slashes between the levels. The result is used
    // unchecked, so the path must name an object present in kUI.
    GameObject* Child(const char* path) const { return ui->transform()->Find(path)->gameObject(); }
    // Reads the object's own flag and not its parents', so a button counts as shown even while the
    // panel around it is hidden.
    bool Shown(const char* path) const { return Child(path)->activeSelf(); }

    // The manager wakes with the default hero and, at the first frame, switches to the stored one.
    PlayerManager* Wake() {
        // The switch to the stored hero happens within this call, so anything the default hero
        // should pass on must be in place before it.
        manager = GameObject::Create("Managers")->AddComponent<PlayerManager>();
        Step();
        return manager;
    }

    // A hero template: the spider with other settings of its description.
    const GameObject* Variant(const std::string& name, const std::string& description) {
        // The description is pasted in as raw JSON members without braces: "CameraModeType": 0
        // becomes one more member of the override object beside "type". Neither string is escaped,
        // so quotes inside the name would break the text.
        const std::string text = R"({"template": "Heroes/PlayerSpider", "name": ")" + name +
                                 R"(", "overrides": [{"type": "PlayerSetuperHelper", )" + description + "}]}";
        // The name also shows on the body made from the template: "Big" is switched in as
        // "Big(Clone)".
        return runtime.CreateTemplate(Json::parse(text), name);
    }

    // Gives null when the manager has no player, but needs the manager itself, so Wake() comes
    // first.
    GameObject* Current() const { return manager->Player ? manager->Player->gameObject() : nullptr; }

    CameraManager* cameras = nullptr;
    GameObject* ui = nullptr;
    GameObject* defaultHero = nullptr;
    PlayerManager* manager = nullptr;
};

// One row of the start table: what the preferences hold and the body expected to stand in the
// scene afterwards.
struct StoredHero {
    // Becomes the suffix of the test's name, with its spaces replaced.
    const char* name;
    int stored;  // < -100: nothing stored
    const char* body;
};

class StartSwitchTest : public HeroSwitchTest, public ::testing::WithParamInterface<StoredHero> {};

TEST_P(StartSwitchTest, TheStoredHeroTakesTheScenesHeroPlace) {
    const StoredHero& c = GetParam();
    // The marker -1000 leaves the key unset, while -1 is above -100 and is really stored, so a
    // missing key and a negative index are tested apart.
    if (c.stored > -100) Prefs::SetInt(PlayerManager::PlayerIndexKey, c.stored);
    Wake();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->name(), c.body);
    // The default hero is kept and deactivated, not destroyed, because ResetPlayer() brings this
    // same object back later.
    EXPECT_NE(Current(), defaultHero);
    EXPECT_FALSE(defaultHero->activeSelf()) << "the default hero waits inactive";
    EXPECT_FALSE(manager->IsOriginalPlayer());
    EXPECT_FALSE(manager->PlayerIsDefault());
    EXPECT_EQ(EntityManager::Instance().Player(), manager->Player.Get()) << "NPCs look for the new body";
    EXPECT_EQ(manager->DefaultWeaponController.Get(), Current()->GetComponent<Game::Weapons::WeaponController>());
    EXPECT_EQ(cameras->CameraTarget.Get(), Current()->transform());
}

// A missing key acts like index 0. Index 9 is the last of the ten heroes, and both 10 and -1 fall
// outside the list and give PlayerCaptain. That is the hero at index 1, as the debug key's walk
// from the spider shows, so the fallback is not the first entry.
INSTANTIATE_TEST_SUITE_P(Stored, StartSwitchTest,
                         ::testing::Values(StoredHero{"nothing", -1000, "PlayerSpider(Clone)"},
                                           StoredHero{"spider", 0, "PlayerSpider(Clone)"},
                                           StoredHero{"doctor", 5, "PlayerDoctor(Clone)"},
                                           StoredHero{"transformer", 9, "PlayerVude(Clone)"},
                                           StoredHero{"past the list", 10, "PlayerCaptain(Clone)"},
                                           StoredHero{"negative", -1, "PlayerCaptain(Clone)"}),
                         [](const auto& info) {
                             // GoogleTest does not accept spaces in parameter names, so "past the
                             // list" becomes "past_the_list".
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

TEST_F(HeroSwitchTest, ASwitchKeepsThePoseAndGivesTheNewHeroItsOwnStatsCameraAndCollision) {
    // From here the current hero is already a switched-in body, so the next switch replaces one
    // such body with another. The old one is destroyed then, unlike the default hero at the start.
    Wake();
    // The hero has moved and been hurt since the start.
    Player* before = manager->Player.Get();
    // A Ref turns false once its object is destroyed, whereas the raw pointer in before would
    // dangle. After the Step() below, only the Ref may be used to ask about the old body.
    const Ref<GameObject> first = before->gameObject();
    // The pose differs from kStand and kHeading, so a switch that reused the starting pose would
    // fail the checks below.
    before->transform()->SetPositionAndRotation({20, 0, 4}, Quaternion::Euler(0, -70, 0));
    before->Health.Change(-60);

    manager->SwitchPlayer(Variant("Big", R"("CameraModeType": 12, "CollisionConfigName": "Transformer")"));
    Player* after = manager->Player.Get();
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after, before);
    EXPECT_EQ(after->gameObject()->name(), "Big(Clone)");
    EXPECT_LT(Vector3::Distance(after->transform()->position(), {20, 0, 4}), 1e-4f);
    EXPECT_LT(Quaternion::Angle(after->transform()->rotation(), Quaternion::Euler(0, -70, 0)), 0.01f);
    EXPECT_FLOAT_EQ(after->Health.Current, after->Health.Max) << "a fresh body, not the hurt one";
    // Without this, a body whose statistics were never set up would pass the line above with 0
    // equal to 0.
    EXPECT_GT(after->Health.Max, 0);
    // Both the start mode and the running mode are checked: changing the running one alone would
    // leave the old hero's mode as the one to go back to.
    EXPECT_EQ(cameras->ActivateModeOnStart->Type(), ::Type::ThirdPersonBig);
    EXPECT_EQ(cameras->GetCurrentCameraMode()->Type(), ::Type::ThirdPersonBig);
    EXPECT_EQ(CameraCollision::Instance()->config->GetCurrentMode(), "Transformer");
    EXPECT_EQ(cameras->CameraTarget.Get(), after->transform());
    // The old body's removal is checked after a frame has passed, not straight after the switch.
    Step();
    EXPECT_FALSE(first) << "the previous switched-in body is destroyed";
    EXPECT_EQ(EntityManager::Instance().Player(), after);

    // Back to a hero of the usual camera.
    manager->SwitchPlayer(Variant("Usual", R"("CameraModeType": 0)"));
    // This variant names no collision configuration, so reading "Default" here shows that the big
    // hero's "Transformer" setting does not stick to its successor.
    EXPECT_EQ(cameras->ActivateModeOnStart->Type(), ::Type::ThirdPerson);
    EXPECT_EQ(CameraCollision::Instance()->config->GetCurrentMode(), "Default");
}

// Two kinds of link are told apart: buttons and bars that belong to the scene must be copied from
// the default hero, while the ammunition text must stay the body's own.
TEST_F(HeroSwitchTest, TheNewHeroTakesTheScenesUILinksButKeepsItsOwnHud) {
    Wake();
    const Player* hero = manager->Player.Get();
    const auto* body = hero->GetComponent<AnimationController>();
    EXPECT_EQ(body->SprintButton.Get(), Child("Sprint"));
    ASSERT_EQ(body->FlyInputs.size(), 1u);
    EXPECT_EQ(body->FlyInputs[0].Get(), Child("Fly"));
    EXPECT_EQ(hero->Health.StatDisplay.Get(), Child("HealthBar")->GetComponent<CharacterStatDisplay>());
    EXPECT_EQ(hero->stats.stamina.StatDisplay.Get(), Child("StaminaBar")->GetComponent<CharacterStatDisplay>());
    // The ammunition text is inside each body: the default one's is hidden with it.
    const auto* weapons = hero->GetComponent<Game::Weapons::WeaponController>();
    ASSERT_NE(weapons->AmmoText.Get(), nullptr);
    EXPECT_TRUE(weapons->AmmoText->transform()->IsChildOf(hero->transform()));

    // Each hero's powers decide which of those buttons show.
    struct Case {
        const char* name;
        const char* description;
        bool rope, fly;
    };
    // The cases run on one scene, each switching away from the one before. Rope is shown by the
    // first and must be hidden by the second, and Fly is shown by the second and hidden by the
    // third, so hiding is tested as well as showing.
    const Case cases[] = {
        {"rope only", R"("Rope": true, "SuperFly": false)", true, false},
        {"flight only", R"("Rope": false, "SuperFly": true)", false, true},
        {"neither", R"("Rope": false, "SuperFly": false)", false, false},
    };
    for (const Case& c : cases) {
        manager->SwitchPlayer(Variant(c.name, c.description));
        EXPECT_EQ(Shown("Rope"), c.rope) << c.name;
        EXPECT_EQ(Shown("Fly"), c.fly) << c.name;
        // The link is handed over even when the hero lacks the power and the button is hidden.
        EXPECT_EQ(manager->AnimationController->ShootRopeButtons.at(0).Get(), Child("Rope")) << c.name;
    }
}

// The kick is added to the default hero before Wake(), since the first switch reads the button
// from it.
TEST_F(HeroSwitchTest, TheKickButtonGoesToTheNewKickAndABodyWithoutAKickIsLeftAlone) {
    auto* defaultKick = defaultHero->AddComponent<Game::Character::SuperKick>();
    defaultKick->SuperKickButton = Child("Kick");
    Wake();
    // The switched-in body's own kick takes the default hero's button.
    auto* kick = Current()->GetComponentInChildren<Game::Character::SuperKick>(true);
    // The search passes true to include inactive objects, so a kick that is switched off on the
    // body is found too.
    ASSERT_NE(kick, nullptr);
    EXPECT_EQ(kick->SuperKickButton.Get(), Child("Kick"));
    // A body without a kick is passed by.
    Destroy(kick->gameObject());
    // After this frame the kick is gone and the pointer to it must not be used; the body itself
    // stays, because it is asked again below.
    Step();
    ASSERT_EQ(Current()->GetComponentInChildren<Game::Character::SuperKick>(true), nullptr);
    // The UI step is called directly, with the current body first and the default one second.
    // Another switch would create a new body that brings its own kick, and the case without one
    // would not be reached.
    PlayerSetuper::SetUpUI(Current()->GetComponent<PlayerSetuperHelper>(), manager->GetDefaultHelper());
    EXPECT_EQ(defaultKick->SuperKickButton.Get(), Child("Kick"));
}

// The numbers in TransformationControlsPanels match ControlsType in kUI, where 5 is the Car panel
// and 6 the Tank panel.
TEST_F(HeroSwitchTest, TransformationButtonsShowForAHeroWithACarFormAndGetInAndOutButtonsForAnyOther) {
    Wake();
    struct Case {
        const char* name;
        const char* description;
        bool ground, carTransformation, tankTransformation, getIn, getOut;
    };
    // With [5] the ground and car Transformation buttons show but the tank's does not, as 6 is not
    // listed. An empty list hides all three and shows the get-in and get-out buttons instead.
    const Case cases[] = {
        {"no car form", R"("TransformationControlsPanels": [])", false, false, false, true, true},
        {"car form", R"("TransformationControlsPanels": [5])", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        manager->SwitchPlayer(Variant(c.name, c.description));
        EXPECT_EQ(Shown("Canvas/Game/Controls/Character/OnGroundControls/Transformation"), c.ground) << c.name;
        EXPECT_EQ(Shown("Canvas/Game/Controls/Character/OnGroundControls/GetInButton"), c.getIn) << c.name;
        EXPECT_EQ(Shown("Canvas/Game/Controls/Car/Transformation"), c.carTransformation) << c.name;
        EXPECT_EQ(Shown("Canvas/Game/Controls/Tank/Transformation"), c.tankTransformation) << c.name;
        // Both panels share one expectation: a hero with a car form loses the tank's get-out
        // button too, although it has no tank form.
        for (const char* panel : {"Canvas/Game/Controls/Car/GetOutButton", "Canvas/Game/Controls/Tank/GetOutButton"}) {
            EXPECT_EQ(Shown(panel), c.getOut) << c.name << ": " << panel;
        }
    }
}

TEST_F(HeroSwitchTest, TheUpgradePanelsOfTheLevelScreenGoToTheUpgradeManager) {
    // The upgrade manager and the helper's panel list both exist before Wake(), during which the
    // panels are passed on.
    auto* upgrades = GameObject::Create("Upgrades")->AddComponent<UpgradeManager>();
    ui->GetComponent<UISetUpHelper>()->Panels = {Child("Sprint"), Child("Kick")};
    Wake();
    ASSERT_EQ(upgrades->Panels.size(), 2u);
    EXPECT_EQ(upgrades->Panels[1].Get(), Child("Kick"));
}

TEST_F(HeroSwitchTest, TheReturnBringsTheDefaultHeroBackWhereTheCurrentOneStands) {
    // This component and the one added to the switched-in body compete for the single
    // PlayerController::instance(), which must follow the hero that is current.
    auto* defaultSkill = defaultHero->AddComponent<PlayerController>();
    Wake();
    Current()->AddComponent<PlayerController>();
    // If the default hero's skill were still the instance here, the check after the return would
    // prove nothing.
    ASSERT_NE(PlayerController::instance(), defaultSkill);
    // The pose has to pass through two bodies: the big hero takes it from this one, and the
    // default hero takes it from the big one on the return.
    Current()->transform()->SetPositionAndRotation({-4, 0, 9}, Quaternion::Euler(0, 120, 0));
    manager->SwitchPlayer(Variant("Big", R"("CameraModeType": 12, "CollisionConfigName": "Transformer")"));
    const Ref<GameObject> big = Current();

    manager->ResetPlayer();
    EXPECT_TRUE(manager->IsOriginalPlayer());
    EXPECT_TRUE(manager->PlayerIsDefault());
    EXPECT_TRUE(defaultHero->activeSelf());
    EXPECT_LT(Vector3::Distance(defaultHero->transform()->position(), {-4, 0, 9}), 1e-4f);
    // The directions are compared as vectors, so the same heading written with other angles still
    // passes.
    EXPECT_LT(Vector3::Angle(defaultHero->transform()->forward(), Quaternion::Euler(0, 120, 0) * Vector3::forward), 0.01f);
    EXPECT_EQ(manager->DefaultWeaponController.Get(), defaultHero->GetComponent<Game::Weapons::WeaponController>());
    EXPECT_EQ(manager->WeaponController.Get(), manager->DefaultWeaponController.Get());
    EXPECT_EQ(cameras->ActivateModeOnStart->Type(), ::Type::ThirdPerson);
    EXPECT_EQ(CameraCollision::Instance()->config->GetCurrentMode(), "Default");
    EXPECT_EQ(cameras->CameraTarget.Get(), defaultHero->transform());
    EXPECT_EQ(PlayerController::instance(), defaultSkill) << "the default hero's skill is the current one again";
    Step();
    // The returned-from body is destroyed, while the default hero was merely inactive.
    EXPECT_FALSE(big);
    EXPECT_EQ(EntityManager::Instance().Player(), defaultHero->GetComponent<Player>());

    // With the default hero current the return does nothing.
    const Vector3 at = defaultHero->transform()->position();
    // A second return must not treat the default hero as a body to be replaced, which would
    // deactivate or destroy the hero in use.
    manager->ResetPlayer();
    EXPECT_TRUE(defaultHero->activeSelf());
    EXPECT_EQ(defaultHero->transform()->position(), at);
}

// The template is refused before the current hero is touched, so a bad one costs an error in the
// log and not the player's body.
TEST_F(HeroSwitchTest, ATemplateThatIsNoHeroLeavesTheCurrentHeroInPlace) {
    Wake();
    GameObject* current = Current();
    LogCapture log;
    manager->SwitchPlayer(runtime.CreateTemplate(Json::parse(R"({"name": "Crate"})"), "crate"));
    EXPECT_TRUE(log.Contains(LogType::Error, "PlayerManager: the hero template Crate has no PlayerSetuperHelper"));
    EXPECT_EQ(Current(), current);
    EXPECT_TRUE(current->activeSelf());
    // A null template also leaves the hero in place.
    manager->SwitchPlayer(nullptr);
    EXPECT_EQ(Current(), current);
}

TEST_F(HeroSwitchTest, TheNewHeroCarriesTheStoredWeaponsAndStoredItemsOfOtherKindsAreSkipped) {
    auto* catalogue = GameObject::Create("Items")->AddComponent<Game::Items::ItemsManager>();
    auto* rifle = runtime.LoadTemplate("Items/Weapon_Ak74")->GetComponent<Game::Items::GameItemWeapon>();
    auto* ammunition = runtime.LoadTemplate("Items/Ammo_mm9")->GetComponent<Game::Items::GameItem>();
    ASSERT_TRUE(rifle && ammunition);
    // Stored weapons are kept as item IDs, so the catalogue has to know both items before Wake()
    // applies the loadout.
    catalogue->AddItem(rifle);
    catalogue->AddItem(ammunition);
    GameObject::Create("Stuff")->AddComponent<StuffManager>();
    auto& stored = PlayerStoreProfile::CurrentLoadout().Weapons;
    // The body's own last slot is empty, its first melee slot holds the bat.
    stored[Game::Shop::Loadout::KeyFromWeaponSlot(5)] = rifle->ID;
    // Ammunition is a known item but no weapon, so this entry must be skipped with a warning, not
    // put in the slot.
    stored[Game::Shop::Loadout::KeyFromWeaponSlot(1)] = ammunition->ID;
    LogCapture log;
    Wake();
    // Despite its name, this refers to the current body's weapon controller after a switch, as the
    // next line checks.
    const auto* weapons = manager->DefaultWeaponController.Get();
    ASSERT_EQ(weapons, Current()->GetComponent<Game::Weapons::WeaponController>());
    EXPECT_EQ(weapons->WeaponSet.Slots.at(5).WeaponPrefab.Get(), rifle->Weapon.Get());
    // The default hero's slot 1 serves as the reference: an equal prefab means that the skipped
    // entry left the body's own weapon there.
    EXPECT_EQ(weapons->WeaponSet.Slots.at(1).WeaponPrefab.Get(),
              defaultHero->GetComponent<Game::Weapons::WeaponController>()->WeaponSet.Slots.at(1).WeaponPrefab.Get());
    EXPECT_TRUE(log.Contains(LogType::Warning, "StuffManager: the stored WeaponSlot1 holds item " + std::to_string(ammunition->ID) +
                                                   ", which is no weapon"));
}

// The window's debug key walks through the ten heroes from the stored one, round to the first.
TEST_F(HeroSwitchTest, InDebugBuildsTheKeySwitchesToTheNextHero) {
    if (!Device::isDebugBuild) GTEST_SKIP() << "the key is there in debug builds only";
    // From index 8 the first press gives 9, the second wraps from the end of the ten to 0, and the
    // third gives 1.
    Prefs::SetInt(PlayerManager::PlayerIndexKey, 8);
    Wake();
    GameObject::Create("Desktop")->AddComponent<DesktopControls>();
    InputSystem& keys = runtime.System<InputSystem>();
    for (const char* next : {"PlayerVude(Clone)", "PlayerSpider(Clone)", "PlayerCaptain(Clone)"}) {
        // The key is held for one frame and released for the next, so each turn of the loop is a
        // new press. The name is checked after the release, which shows that one press moves on by
        // a single hero.
        keys.KeyEvent(DesktopControls::NextHeroKey, true);
        Step();
        keys.KeyEvent(DesktopControls::NextHeroKey, false);
        Step();
        EXPECT_EQ(Current()->name(), next);
    }
}

}  // namespace
