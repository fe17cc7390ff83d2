/*
 * Runs the hero's death as one coroutine that starts in OnPlayerDie and brings the hero back in
 * the middle, not at the end. The hero is already playable while the message is typed and the
 * screen clears, so a further death can arrive before the routine is over. deadEventTriggered
 * marks a death in progress, and deathWaiting remembers that another came meanwhile. Scene links
 * are tested again after waits, because a linked object may disappear while the routine is
 * suspended.
 */
#include "hero/player_die_manager.h"

#include "hero/dont_go_through_things.h"
#include "hero/entity_manager.h"
#include "hero/factions_manager.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "hero/player_manager.h"
#include "input/controls.h"
#include "progression/player_info_manager.h"
#include "quests/game_event_manager.h"
#include "ui/ad_manager.h"
#include "ui/brontel_manager.h"
#include "ui/in_game_log_manager.h"
#include "ui/menu_panel_manager.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace Game::Character::CharacterController {

ENGINE_TYPE(PlayerDieManager, Behaviour)

namespace {

constexpr float kReportDelay = 2;

// Replaces the whole colour, so a tint set on the image is lost; 0 is fully clear and 1 fully
// black.
void SetOpacity(Image& screen, float alpha) { screen.color = Color(0, 0, 0, alpha); }

}  // namespace

void PlayerDieManager::UILinks::Describe(TypeBuilder<UILinks>& t) {
    t.Field("MenuManager", &UILinks::MenuManager);
    t.Field("DeadPanel", &UILinks::DeadPanel);
    t.Field("BlackScreen", &UILinks::BlackScreen);
    t.Field("DeadMessageText", &UILinks::DeadMessageText);
}

void PlayerDieManager::RagdolChanger::Describe(TypeBuilder<RagdolChanger>& t) {
    t.Field("LastHitDamageType", &RagdolChanger::LastHitDamageType);
    t.Field("ChangedRagdoll", &RagdolChanger::ChangedRagdoll);
}

// Only the settings are listed here. The running state, such as dieInCar, deadEventTriggered and
// deathWaiting, is left out.
void PlayerDieManager::Describe(TypeBuilder<PlayerDieManager>& t) {
    t.Field("Links", &PlayerDieManager::Links);
    t.Field("BlackScreenLevel", &PlayerDieManager::BlackScreenLevel);
    t.Field("FadeSpeed", &PlayerDieManager::FadeSpeed);
    t.Field("DeadMessage", &PlayerDieManager::DeadMessage);
    t.Field("TextTypingDelay", &PlayerDieManager::TextTypingDelay);
    t.Field("WaitingTime", &PlayerDieManager::WaitingTime);
    t.Field("LostWeaponAfterDead", &PlayerDieManager::LostWeaponAfterDead);
    t.Field("HospitalRessurectCost", &PlayerDieManager::HospitalRessurectCost);
    t.Field("HospitalRessurectPoint", &PlayerDieManager::HospitalRessurectPoint);
    t.Field("PoliceRessurectCost", &PlayerDieManager::PoliceRessurectCost);
    t.Field("PoliceRessurectPoint", &PlayerDieManager::PoliceRessurectPoint);
    t.Field("Ports", &PlayerDieManager::Ports);
    t.Field("RagdolChangers", &PlayerDieManager::RagdolChangers);
}

PlayerDieManager* PlayerDieManager::Instance() { return instance.GetOrFind(); }

// Looked up afresh on each call, so the result must not be kept across a wait; null without a
// manager or a hero.
Player* PlayerDieManager::player() {
    PlayerManager* players = PlayerManager::Instance();
    return players ? players->Player.Get() : nullptr;
}

void PlayerDieManager::Awake() { instance.Register(this); }

// The first entry for the type decides, even when its ragdoll link is empty; a later entry for the
// same type is not reached.
GameObject* PlayerDieManager::GetSpecificRagdoll(DamageType type) const {
    for (const RagdolChanger& changer : RagdolChangers) {
        if (changer.LastHitDamageType == type) return changer.ChangedRagdoll.Get();
    }
    return nullptr;
}

// The fade-in carries on from the image's present opacity and the typing appends to the present
// text, so both must be emptied before a new death is shown.
void PlayerDieManager::ResetPanel() {
    if (Image* screen = Links.BlackScreen.Get()) SetOpacity(*screen, 0);
    if (Text* message = Links.DeadMessageText.Get()) message->text.clear();
}

// A death during another raises no event and starts no routine. It only sets a flag, so several of
// them lead to a single replay.
void PlayerDieManager::OnPlayerDie() {
    if (deadEventTriggered) {
        deathWaiting = true;
        return;
    }
    // Set before the event goes out, so a listener that calls back into this method is put on hold
    // instead of starting a second routine.
    deadEventTriggered = true;
    ResetPanel();
    PlayerDiedEvent.Raise(Time::time());
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance()) {
        interactions->SwitchInOutVehicleButtons(false, false, false);
    }
    if (FactionsManager::HasInstance()) {
        FactionsManager& factions = FactionsManager::Instance();
        factions.ChangePlayerRelations(Faction::Police, Relations::Neutral);
        factions.ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
    }
    StartCoroutine(OnPlayerDieCoroutine());
}

// Returns the opacity added per frame. With a step of 0.3 and a BlackScreenLevel of 0.8 the screen
// goes 0.3, 0.6, 0.8, the last step being cut to the level. It clears at twice the step: 0.2, then
// 0.
float PlayerDieManager::FadeStep() const {
    if (FadeSpeed > 0) return FadeSpeed;
    Debug::LogWarning("PlayerDieManager: FadeSpeed " + std::to_string(FadeSpeed) + " never fades; " +
                          std::to_string(kDefaultFadeSpeed) + " is used",
                      this);
    return kDefaultFadeSpeed;
}

Routine PlayerDieManager::OnPlayerDieCoroutine() {
    const float fade = FadeStep();
    MenuPanelManager* menu = Links.MenuManager.Get();
    // Read before the death panel opens, since afterwards the current panel would be the death
    // panel itself.
    const Ref<Animator> previousPanel = menu ? menu->GetCurrentPanel() : nullptr;
    if (menu && Links.DeadPanel) menu->OpenPanel(Links.DeadPanel.Get());

    while (Links.BlackScreen && Links.BlackScreen->color.a < BlackScreenLevel) {
        SetOpacity(*Links.BlackScreen, std::min(Links.BlackScreen->color.a + fade, BlackScreenLevel));
        co_await WaitForEndOfFrame();
    }

    // Must come before RessurectPlayer, which moves the hero: the area to clear lies around the
    // place of death, not around the point of return.
    if (Player* hero = player()) {
        Extras::EntityManager::Instance().ReturnToPoolAllEnemiesAroundPoint(hero->transform()->position(), kClearEnemiesRadius);
    }
    RessurectPlayer();

    // The loop keeps its place in DeadMessage across the waits, so the string must not be changed
    // while it is typed. With a delay of 0.2, ten letters take about 2 seconds to type and, at
    // half the delay, about 1 to erase.
    for (const char letter : DeadMessage) {
        if (Text* message = Links.DeadMessageText.Get()) message->text.push_back(letter);
        co_await WaitForSecondsRealtime(TextTypingDelay);
    }
    co_await WaitForSecondsRealtime(WaitingTime);
    while (Links.DeadMessageText && !Links.DeadMessageText->text.empty()) {
        Links.DeadMessageText->text.pop_back();
        co_await WaitForSecondsRealtime(TextTypingDelay * 0.5f);
    }

    if (AdManager* ads = AdManager::instance()) ads->ShowAdUnit(EndGameAd, true);

    while (Links.BlackScreen && Links.BlackScreen->color.a > 0) {
        SetOpacity(*Links.BlackScreen, std::max(Links.BlackScreen->color.a - 2 * fade, 0.0f));
        co_await WaitForEndOfFrame();
    }

    if (BrontelManager* rating = BrontelManager::instance()) rating->ShowRateGame();
    if (MenuPanelManager* panels = Links.MenuManager.Get(); panels && previousPanel) panels->OpenPanel(previousPanel.Get());
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    co_await WaitForSeconds(kReportDelay);

    // Taken even when there is no hub to tell, so that dieInCar is cleared and cannot colour the
    // next death.
    const DethType cause = TakeDethType();
    if (auto* hub = GlobalComponent::Qwest::GameEventManager::TryInstance()) hub->Event.PlayerDeadEvent(cause);
    // Only now may the next death start: its routine would take this one's death panel for the
    // panel to go back to.
    deadEventTriggered = false;
    // The flag is cleared before the replay, and a hero who is no longer dead by now gets none.
    if (deathWaiting) {
        deathWaiting = false;
        if (Player* hero = player(); hero && hero->Dead) OnPlayerDie();
    }
}

// The vehicle flag outranks the damage type: a hero last hurt by water with dieInCar set gives
// CarAccident, and a second call gives Drowing. Without a hero the type counts as Instant, which
// ends as None.
PlayerDieManager::DethType PlayerDieManager::TakeDethType() {
    if (dieInCar) {
        dieInCar = false;
        return DethType::CarAccident;
    }
    const Player* hero = player();
    switch (hero ? hero->LastDamageType : DamageType::Instant) {
        case DamageType::Water: return DethType::Drowing;
        case DamageType::Explosion: return DethType::Explosion;
        case DamageType::Collision: return DethType::Falling;
        case DamageType::Bullet: return DethType::Shooting;
        default: return DethType::None;
    }
}

// Empty links are skipped, and of equally near ports the first listed wins: distances 40, 25, 25
// give the second. Null when no port is set.
Transform* PlayerDieManager::NearestPort(Vector3 from) const {
    Transform* nearest = nullptr;
    float best = 0;
    for (const Ref<Transform>& port : Ports) {
        if (!port) continue;
        const float distance = Vector3::Distance(from, port->position());
        if (!nearest || distance < best) {
            nearest = port.Get();
            best = distance;
        }
    }
    return nearest;
}

void PlayerDieManager::RessurectPlayer() {
    Player* hero = player();
    if (!hero) return;
    // The last damage type and hitter are read after this call to choose the place and the price,
    // so Resurrect must leave both intact.
    hero->Resurrect();
    int cost = 0;
    Transform* place = nullptr;
    const HitEntity* killer = hero->LastHitOwner.Get();
    // Tested before the hitter, so a hero who drowned after a police hit goes to a port free of
    // charge. Only the hospital case never takes the weapon.
    if (hero->LastDamageType == DamageType::Water) {
        if (LostWeaponAfterDead) hero->LostCurrentWeapon();
        place = NearestPort(hero->transform()->position());
    } else if (killer && killer->Faction == Faction::Police) {
        if (LostWeaponAfterDead) hero->LostCurrentWeapon();
        place = PoliceRessurectPoint.Get();
        cost = PoliceRessurectCost;
    } else {
        place = HospitalRessurectPoint.Get();
        cost = HospitalRessurectCost;
    }
    // Without a place the hero revives where it fell, and the cost still applies.
    if (place) {
        hero->PlaceAt(place->position());
        hero->transform()->SetRotation(place->rotation());
    }
    // A free resurrection logs nothing: a drowned hero would read "-0 money". Without the
    // player's purse in the scene there is nothing to charge.
    if (!hero->IsTransformer && cost > 0 && Character::PlayerInfoManager::TryInstance()) {
        // The charge is all or nothing: with a cost of 500, a purse of 700 drops to 200, while one
        // of 300 is left alone and no message is logged.
        const int money = Character::PlayerInfoManager::Money();
        if (money > 0 && money >= cost) {
            if (auto* log = GlobalComponent::InGameLogManager::TryInstance()) {
                log->RegisterNewMessage(GlobalComponent::MessageType::NegativeMoney, "-" + std::to_string(cost));
            }
            Character::PlayerInfoManager::SetMoney(money - cost);
        }
    }
    // Raised last, so listeners find the hero already moved and the money already taken.
    PlayerResurrectEvent.Raise(Time::time());
}

}  // namespace Game::Character::CharacterController
