/*
 * Wires a hero body to the scene's camera and on-screen controls. SetUpManagers aims the camera
 * and passes the upgrade panels on; SetUpUI copies UI links from the default hero's components to
 * the matching ones of the described hero, then shows or hides buttons by its powers. A link is
 * copied only when both bodies have the component. The UI objects are shared by successive heroes,
 * so visibility is set both ways each time rather than only switched on.
 */
#include "hero/player_setuper.h"

#include "camera/camera_manager.h"
#include "combat/weapon_controller.h"
#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/player_setuper_helper.h"
#include "hero/super_kick.h"
#include "input/controls_panel_manager.h"
#include "platform/ui.h"
#include "ui/character_stat_display.h"
#include "ui/ui_game.h"
#include "ui/ui_set_up_helper.h"
#include "ui/upgrade_manager.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace Game::Tools {

namespace {

using Character::CharacterController::AnimationController;
using Character::CharacterController::Player;

// The two overloads let HandOver take links to components and to game objects alike.
const Transform* TransformOf(const Component* link) { return link->transform(); }
const Transform* TransformOf(const GameObject* link) { return link->transform(); }

// The default hero's link, unless it lies inside the default body itself.
template <class T>
void HandOver(Ref<T>& to, const Ref<T>& from, const Transform* defaultBody) {
    const T* link = from.Get();
    // An object inside the default body is hidden along with it, so the new body keeps its own. An
    // empty link is not caught here and is copied, which clears the target.
    if (link && defaultBody && TransformOf(link)->IsChildOf(defaultBody)) return;
    to = from;
}

template <class T>
void HandOver(std::vector<Ref<T>>& to, const std::vector<Ref<T>>& from, const Transform* defaultBody) {
    // A list is taken whole or not at all: if one of three buttons lies inside the default body,
    // the new body keeps its entire own list. Empty entries do not count.
    const bool own = defaultBody && std::any_of(from.begin(), from.end(), [defaultBody](const Ref<T>& link) {
                         return link && TransformOf(link.Get())->IsChildOf(defaultBody);
                     });
    if (!own) to = from;
}

void ShowAll(const std::vector<Ref<GameObject>>& objects, bool show) {
    for (const Ref<GameObject>& object : objects) {
        if (object) object->SetActive(show);
    }
}

void Show(Transform* parent, const char* path, bool show) {
    // A missing parent or path is passed over, so a screen without that button needs no special
    // case.
    if (Transform* found = parent ? parent->Find(path) : nullptr) found->gameObject()->SetActive(show);
}

}  // namespace

GameObject* PlayerSetuper::UIRoot(GameObject* uiRoot) {
    // A root given by the caller wins, then the level screen, then a scene object found by name;
    // the result may still be null.
    if (uiRoot) return uiRoot;
    if (UI::UIGame* screen = UI::UIGame::Instance()) return screen->gameObject();
    return GameObject::Find(DefaultUIRootName);
}

void PlayerSetuper::SetUpManagers(const PlayerSetuperHelper* description, GameObject* uiRoot) {
    if (!description) return;
    // Independent of the UI: the camera is aimed even when no root or panels are found.
    if (CameraManager* cameras = CameraManager::Instance()) cameras->SetCameraTarget(description->transform());
    GameObject* root = UIRoot(uiRoot);
    const UISetUpHelper* panels = root ? root->GetComponent<UISetUpHelper>() : nullptr;
    UpgradeManager* upgrades = UpgradeManager::Instance();
    if (panels && upgrades) upgrades->Panels = panels->Panels;
}

void PlayerSetuper::SetUpUI(const PlayerSetuperHelper* description, const PlayerSetuperHelper* defaultDescription,
                            GameObject* uiRoot) {
    if (!description || !defaultDescription) return;
    // On a return to the default hero both descriptions are the same, so each link is copied onto
    // itself and there is no other body to keep links from.
    const Transform* defaultBody = defaultDescription == description ? nullptr : defaultDescription->transform();

    auto* weapons = description->GetComponent<Weapons::WeaponController>();
    const auto* defaultWeapons = defaultDescription->GetComponent<Weapons::WeaponController>();
    if (weapons && defaultWeapons) {
        HandOver(weapons->AmmoText, defaultWeapons->AmmoText, defaultBody);
        HandOver(weapons->WeaponImage, defaultWeapons->WeaponImage, defaultBody);
    }
    // Either body may come without the kick.
    auto* kick = description->GetComponentInChildren<Character::SuperKick>(true);
    // The search includes inactive objects, because in a switch away from the default hero its
    // body has already been deactivated.
    const auto* defaultKick = defaultDescription->GetComponentInChildren<Character::SuperKick>(true);
    if (kick && defaultKick) HandOver(kick->SuperKickButton, defaultKick->SuperKickButton, defaultBody);

    AnimationController* body = description->AnimationController.Get();
    const AnimationController* defaultBodyController = defaultDescription->AnimationController.Get();
    if (body && defaultBodyController) {
        HandOver(body->SprintButton, defaultBodyController->SprintButton, defaultBody);
        HandOver(body->ShootRopeButtons, defaultBodyController->ShootRopeButtons, defaultBody);
        HandOver(body->FlyInputs, defaultBodyController->FlyInputs, defaultBody);
        // Follows the hand-over, so it acts on the buttons this hero will use; for a hero without
        // the rope they are hidden.
        ShowAll(body->ShootRopeButtons, description->Rope);
        ShowAll(body->FlyInputs, description->SuperFly);
    }

    Player* hero = description->PlayerScript.Get();
    const Player* defaultHero = defaultDescription->PlayerScript.Get();
    if (hero && defaultHero) {
        HandOver(hero->Health.StatDisplay, defaultHero->Health.StatDisplay, defaultBody);
        HandOver(hero->stats.stamina.StatDisplay, defaultHero->stats.stamina.StatDisplay, defaultBody);
    }

    const std::vector<::ControlsType>& transforms = description->TransformationControlsPanels;
    // The panel list doubles as the flag: an empty one means the hero has no car form.
    const bool transformer = !transforms.empty();
    GameObject* root = UIRoot(uiRoot);
    Transform* rootTransform = root ? root->transform() : nullptr;
    // Exactly one of the two on-ground buttons is meant to show for a given hero.
    Show(rootTransform, OnGroundTransformationPath, transformer);
    Show(rootTransform, OnGroundGetInPath, !transformer);
    ControlsPanelManager* panels = ControlsPanelManager::Instance();
    if (!panels) return;
    for (const ::ControlsType type : allControlsPanels) {
        // A kind the level screen has no panel for is left alone.
        Transform* panel = panels->GetControlPanel(type);
        if (!panel) continue;
        const bool listed = std::find(transforms.begin(), transforms.end(), type) != transforms.end();
        // For a hero listing only Car, the Car panel shows the transformation button, the Copter
        // panel hides it, and both hide the get-out button. With an empty list each panel found
        // shows only the get-out button.
        Show(panel, "Transformation", transformer && listed);
        Show(panel, "GetOutButton", !transformer);
    }
}

void PlayerSetuper::ReplacePlaceholder(Transform* placeholder, Transform* newParent) {
    // Passing false keeps the local values, so the object's place in the world follows the new
    // parent.
    if (placeholder) placeholder->SetParent(newParent, false);
}

Transform* PlayerSetuper::CopyPlaceholder(const Transform* placeholder, Transform* newParent) {
    if (!placeholder) return nullptr;
    GameObject* copy = Instantiate(placeholder->gameObject(), newParent, false);
    // Named like the original, so that lookups by path, as in Show, also match the copy.
    copy->SetName(placeholder->gameObject()->name());
    copy->transform()->SetLocalPosition(placeholder->localPosition());
    copy->transform()->SetLocalRotation(placeholder->localRotation());
    return copy->transform();
}

}  // namespace Game::Tools
