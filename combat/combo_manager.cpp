/*
 * Counts the hero's kills into an overall and a per-weapon record and ends both when time runs
 * out. Start hooks ComboCount to the kill notice and OnPlayerDie to the death notice. ComboCount
 * finishes both records before it raises the events. Update, a late kill and the hero's death all
 * end a combo through ResetAllCombos. Two shared fields steer this: previousKillTime, the start of
 * the current window or 0 once its end is handled, and previousWeapon, which decides whether the
 * weapon count grows or restarts.
 */
#include "combat/combo_manager.h"

#include "combat/weapon.h"
#include "combat/weapon_controller.h"
#include "core/enum_names.h"
#include "core/quality_manager.h"
#include "hero/entity_manager.h"
#include "hero/player.h"
#include "hero/player_die_manager.h"
#include "hero/player_interactions_manager.h"
#include "vehicles/vehicle_status.h"

#include <algorithm>

using namespace engine;

namespace Game::Character {

using CharacterController::PlayerDieManager;
using Extras::EntityManager;
using GlobalComponent::EnumName;
using Shop::WeaponNameList;

ENGINE_TYPE(ComboManager, Behaviour)

namespace {

// The auto window: this many seconds shared out among the city's pedestrians.
constexpr int kAutoWindowSeconds = 90;
// A window this close to its end counts as over.
constexpr float kWindowEndSlack = 0.001f;
// Room for "X<count> COMBO with <weapon>", made before the first kill.
constexpr std::size_t kMeterTextRoom = 64;

// The weapon in the hero's hand, None without one.
WeaponNameList HeroWeapon() {
    const CharacterController::Player* hero = PlayerInteractionsManager::Player();
    const Weapons::WeaponController* controller = hero ? hero->weaponController : nullptr;
    const Weapons::Weapon* weapon = controller ? controller->CurrentWeapon() : nullptr;
    return weapon ? weapon->WeaponNameInList : WeaponNameList::None;
}

bool HeroInVehicle() {
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    return interactions && interactions->inVehicle;
}

}  // namespace

void ComboManager::Describe(TypeBuilder<ComboManager>& t) {
    t.Field("DebugLog", &ComboManager::DebugLog);
    t.Field("MaxTimeBetweenKills", &ComboManager::MaxTimeBetweenKills);
    t.Field("AutoСalculateMaxTime", &ComboManager::AutoСalculateMaxTime);
    t.Field("AutoCalculateMult", &ComboManager::AutoCalculateMult);
    t.Field("ComboPanel", &ComboManager::ComboPanel);
    t.Field("ComboMeterText", &ComboManager::ComboMeterText);
    t.Field("ComboMeterSlider", &ComboManager::ComboMeterSlider);
    t.Field("ComboMeterUpdateCooldown", &ComboManager::ComboMeterUpdateCooldown);
}

ComboManager* ComboManager::Instance() { return instance.GetOrFind(); }

void ComboManager::Awake() { instance.Register(this); }

void ComboManager::Start() {
    if (DebugLog) Debug::Log("Combo manager started", this);
    killToken = EntityManager::Instance().PlayerKillEvent.Subscribe([this](HitEntity* enemy) { ComboCount(enemy); },
                                                                     Ref<Object>(this));
    // Tells OnDestroy that killToken is real; a manager destroyed before its Start has nothing to
    // unsubscribe.
    killSubscribed = true;
    if (PlayerDieManager* deaths = PlayerDieManager::Instance()) {
        // Kept so that OnDestroy unsubscribes from this same object, and skips that if it is
        // already gone.
        deathManager = deaths;
        deathToken = deaths->PlayerDiedEvent.Subscribe([this](float time) { OnPlayerDie(time); }, Ref<Object>(this));
    }
    maxTimeBetweenKills = WindowInForce();
    meterText.reserve(kMeterTextRoom);
    // ShowMeterParts dereferences all three parts unchecked, so each caller tests MeterIsSet
    // first. Kills are counted even without a meter.
    if (MeterIsSet()) {
        ComboMeterText->text.reserve(kMeterTextRoom);
        ShowMeterParts(false);
    } else {
        Debug::Log("Some components of ComboManager was NOT be seted. It's may cause some problems.", this);
    }
}

// The kill notice lives as long as the process and the death notice may outlive this scene's
// manager: both subscriptions go with it.
void ComboManager::OnDestroy() {
    if (killSubscribed) EntityManager::Instance().PlayerKillEvent.Unsubscribe(killToken);
    killSubscribed = false;
    if (PlayerDieManager* deaths = deathManager.Get()) deaths->PlayerDiedEvent.Unsubscribe(deathToken);
    deathManager = nullptr;
    instance.Clear(this);
}

float ComboManager::WindowInForce() {
    if (!AutoСalculateMaxTime) return MaxTimeBetweenKills;
    // A stored count of 0 or below gives no share: the scene's window stands.
    const int pedestrians = QualityManager::CountPedestrians();
    if (pedestrians <= 0) return MaxTimeBetweenKills;
    // The division is between integers and drops the fraction: 20 pedestrians give 90 / 20 = 4
    // seconds, then times AutoCalculateMult. The result overwrites the scene's value in
    // MaxTimeBetweenKills.
    MaxTimeBetweenKills = AutoCalculateMult * static_cast<float>(kAutoWindowSeconds / pedestrians);
    return MaxTimeBetweenKills;
}

void ComboManager::ComboCount(HitEntity* enemy) {
    // Destroyed vehicles reach the same notice but neither extend nor start a combo.
    if (!enemy || dynamic_cast<Vehicle::VehicleStatus*>(enemy)) return;
    // A kill after the window, before this frame's reset ran, starts a new combo.
    if (previousWeapon != WeaponNameList::None && KillingDellay() > maxTimeBetweenKills) ResetAllCombos();

    // An ability recorded on the victim takes precedence over the weapon in hand, which may not
    // have made the kill.
    WeaponNameList weapon = enemy->KilledByAbillity;
    if (weapon == WeaponNameList::None) weapon = HeroWeapon();
    overallComboInfo.ComboMultiplier += 1;
    overallComboInfo.WeaponNameInList = weapon;
    overallComboInfo.LastVictim = enemy;
    // Kills with weapons A, A, B give overall counts 1, 2, 3 and weapon counts 1, 2, 1. This must
    // run before previousWeapon is overwritten below.
    weaponComboInfo.ComboMultiplier = weapon == previousWeapon ? weaponComboInfo.ComboMultiplier + 1 : 1;
    weaponComboInfo.WeaponNameInList = weapon;
    weaponComboInfo.LastVictim = enemy;
    // Set before the events, so a subscriber that asks for TimeLeft gets the full new window.
    previousKillTime = Time::time();
    previousWeapon = weapon;

    OverallComboEvent.Raise(overallComboInfo);
    // In a vehicle only the notice is held back: the weapon count has already grown and carries on
    // once the hero is out.
    if (!HeroInVehicle()) WeaponComboEvent.Raise(weaponComboInfo);

    if (DebugLog) {
        const std::string victim = enemy->gameObject()->name();
        Debug::Log(victim + " killed. X" + std::to_string(overallComboInfo.ComboMultiplier) + " overallCOMBO by " +
                       std::string(EnumName(overallComboInfo.WeaponNameInList)),
                   this);
        Debug::Log(victim + " killed. X" + std::to_string(weaponComboInfo.ComboMultiplier) + " weaponCOMBO by " +
                       std::string(EnumName(weaponComboInfo.WeaponNameInList)),
                   this);
    }
}

void ComboManager::OnPlayerDie(float) { ResetAllCombos(); }

void ComboManager::Update() {
    if (KillingDellay() > maxTimeBetweenKills) ResetAllCombos();
    const float left = TimeLeft();
    // Runs once per window, because the kill time is zeroed here. If the slack ends the window
    // slightly early, the counts outlast the meter until a later Update or kill finds the delay
    // too long.
    if (left <= kWindowEndSlack && previousKillTime != 0) {
        UpdateComboMeter(0, "", true);
        previousKillTime = 0;
    }
    Slider* slider = ComboMeterSlider.Get();
    if (slider && slider->gameObject()->activeInHierarchy()) {
        // For a kill at 10 s and a window of 3 s, the slider at 12 s stands at 1 / 3. A window of
        // 0 would divide by zero, so it shows empty.
        slider->SetValue(maxTimeBetweenKills > 0 ? left / maxTimeBetweenKills : 0);
    }
}

void ComboManager::ResetWeaponCombo() {
    // Without this, the next kill with the same weapon would continue the old run. The overall
    // count is left alone.
    previousWeapon = WeaponNameList::None;
    weaponComboInfo.WeaponNameInList = WeaponNameList::None;
    weaponComboInfo.ComboMultiplier = 0;
}

void ComboManager::ResetOverallCombo() {
    // Restarts the weapon run too: with a weapon count of 4, the next kill with that same named
    // weapon gives 1, not 5, although the weapon record itself is not cleared here.
    previousWeapon = WeaponNameList::None;
    overallComboInfo.WeaponNameInList = WeaponNameList::None;
    overallComboInfo.ComboMultiplier = 0;
}

void ComboManager::ResetAllCombos() {
    UpdateComboMeter(0, "", true);
    ResetWeaponCombo();
    ResetOverallCombo();
}

void ComboManager::ShowMeterParts(bool show) {
    ComboPanel->gameObject()->SetActive(show);
    ComboMeterText->gameObject()->SetActive(show);
    ComboMeterSlider->gameObject()->SetActive(show);
}

void ComboManager::UpdateComboMeter(int comboMult, std::string_view weaponName, bool turnOff) {
    if (!MeterIsSet()) return;
    if (DebugLog) Debug::Log("Обновляю стату на экране.", this);
    // Hiding comes before the cooldown test, so a combo that ends right after a refresh still
    // clears the meter at once.
    if (turnOff) {
        ShowMeterParts(false);
        ComboMeterText->text.clear();
        return;
    }
    const float now = Time::time();
    // A refresh inside the cooldown is dropped, not queued; the meter keeps its earlier text until
    // another call.
    if (now - previousComboMeterUpdateTime < ComboMeterUpdateCooldown) return;
    ShowMeterParts(true);
    meterText.assign("X");
    meterText += std::to_string(comboMult);
    meterText += " COMBO with ";
    meterText += weaponName;
    ComboMeterText->text = meterText;
    previousComboMeterUpdateTime = now;
}

float ComboManager::KillingDellay() const { return Time::time() - previousKillTime; }

float ComboManager::TimeLeft() const { return std::max(0.0f, previousKillTime + maxTimeBetweenKills - Time::time()); }

}  // namespace Game::Character
