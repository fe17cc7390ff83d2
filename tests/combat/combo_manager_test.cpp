/*
 * Raises kill and death notices by hand, steps the simulated clock and compares the multipliers
 * that the combo manager reports with worked sequences. Most tests follow one path: MakeManager
 * starts a manager with a window in seconds, Listen records its two notices into the fixture, and
 * Kill and Wait then drive it. MakeManager has to come first, because Listen and the checks go
 * through the pointer it sets. The overall combo depends on the time between kills, while the
 * weapon combo also depends on the weapon staying the same.
 */
#include "combo_world.h"

#include "hero/player_die_manager.h"
#include "hero/player_interactions_manager.h"
#include "vehicles/vehicle_status.h"

#include <gtest/gtest.h>

#include <vector>

using namespace combo_test;
using Game::Character::PlayerInteractionsManager;
using Game::Character::CharacterController::PlayerDieManager;

namespace {

// What each notice carried, copied while it ran.
struct Seen {
    std::vector<int> overall;
    std::vector<int> weapon;
};

class ComboManagerTest : public ComboWorld {
protected:
    // Needs MakeManager to have run, as the manager pointer is null before it. Kills raised
    // earlier leave no entry, which lets a test build a combo first and record just what follows.
    void Listen() {
        // The multiplier is copied out during the notice, so later changes to the manager's info
        // cannot alter what was recorded.
        manager->OverallComboEvent.Subscribe([this](const ComboManager::ComboInfo& info) { seen.overall.push_back(info.ComboMultiplier); });
        manager->WeaponComboEvent.Subscribe([this](const ComboManager::ComboInfo& info) { seen.weapon.push_back(info.ComboMultiplier); });
    }
    Seen seen;
};

TEST_F(ComboManagerTest, KillsInsideTheWindowBuildTheOverallComboAndALateOneStartsAgain) {
    MakeManager(3);
    Listen();
    Kill();
    Wait(2);
    Kill();
    Wait(2);
    Kill();
    // The three kills span 4 seconds, more than the window of 3. The combo still holds because
    // each kill restarts the window, so the full 3 seconds are left here.
    EXPECT_FLOAT_EQ(manager->TimeLeft(), 3);
    Wait(4);
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 0);  // the frame after the window reset it
    Kill();
    EXPECT_EQ(seen.overall, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(ComboManagerTest, TheWeaponComboCountsKillsInARowWithOneWeaponOrAbility) {
    MakeManager(3);
    Listen();
    // Traced for the weapon combo: Glock 1, Glock 2, Bat starts again at 1, SuperKick starts again
    // at 1, then 2. The overall combo ignores the change of weapon and runs from 1 to 5.
    const WeaponNameList weapons[] = {WeaponNameList::Glock, WeaponNameList::Glock, WeaponNameList::Bat,
                                      WeaponNameList::SuperKick, WeaponNameList::SuperKick};
    for (WeaponNameList weapon : weapons) Kill(weapon);
    EXPECT_EQ(seen.weapon, (std::vector<int>{1, 2, 1, 1, 2}));
    EXPECT_EQ(seen.overall, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(manager->WeaponComboInfo().WeaponNameInList, WeaponNameList::SuperKick);
    // Victims are numbered as they are made, so the fifth kill leaves Victim5 as the last one.
    EXPECT_EQ(manager->OverallComboInfo().LastVictim.Get()->name(), "Victim5");
}

TEST_F(ComboManagerTest, AKillWithoutAnAbilityCountsForTheWeaponInTheHerosHand) {
    // With no further weapons given, the controller starts on the fists, which the assertion
    // confirms before the test relies on it.
    WeaponController* controller = MakeArmed(hero, {});
    controller->Initialization();
    ASSERT_EQ(controller->CurrentWeapon(), fists);
    fists->WeaponNameInList = WeaponNameList::Fists;
    MakeManager(3);
    // None stands for a kill that names no ability, so the manager has to take the name from the
    // weapon in hand, for both combos.
    Kill(WeaponNameList::None);
    EXPECT_EQ(manager->WeaponComboInfo().WeaponNameInList, WeaponNameList::Fists);
    EXPECT_EQ(manager->OverallComboInfo().WeaponNameInList, WeaponNameList::Fists);
}

// A kill in the physics step after the window ended, before the frame's reset.
class LateKiller : public Behaviour {
public:
    ComboManager* manager = nullptr;
    HitEntity* victim = nullptr;
    float at = 0;
    int multiplierBefore = -1;
    void FixedUpdate() override {
        // The comparison is strict, so the kill comes in the first physics step whose time is past
        // the deadline and not in one that falls exactly on it.
        if (!victim || Time::time() <= at) return;
        // Read before the notice is raised, because the manager handles the kill during Raise and
        // the old value would be gone afterwards.
        multiplierBefore = manager->OverallComboInfo().ComboMultiplier;
        EntityManager::Instance().PlayerKillEvent.Raise(victim);
        // Clearing the victim makes this a single kill, as later physics steps return early.
        victim = nullptr;
    }
};

TEST_F(ComboManagerTest, AKillAfterTheWindowBeforeTheFramesResetIsTheFirstOfANewCombo) {
    MakeManager(3);
    Listen();
    Kill();
    Kill();
    auto* killer = GameObject::Create("Killer")->AddComponent<LateKiller>();
    killer->manager = manager;
    // The second kill has just restarted the window, so now plus 3 is the moment at which it ends.
    killer->at = Time::time() + 3;
    // Victim makes the entity without raising a notice; the killer raises it later.
    killer->victim = Victim();
    Wait(4);
    ASSERT_EQ(killer->multiplierBefore, 2);  // the old combo still stood when the kill came
    EXPECT_EQ(seen.overall, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(seen.weapon, (std::vector<int>{1, 2, 1}));
}

TEST_F(ComboManagerTest, AVehicleDestroyedByTheHeroChangesNeitherTheComboNorTheWindow) {
    MakeManager(3);
    Listen();
    Kill();
    Wait(2);
    auto* car = MakeEntity<Game::Vehicle::VehicleStatus>("Car", Faction::NoneFaction);
    // Two of the three seconds have passed, so 1 is left. Had the car counted as a kill, the
    // window would read 3 again and a second multiplier would have been recorded.
    EntityManager::Instance().PlayerKillEvent.Raise(car);
    EXPECT_EQ(seen.overall, (std::vector<int>{1}));
    EXPECT_NEAR(manager->TimeLeft(), 1, 0.05f);
}

TEST_F(ComboManagerTest, InAVehicleOnlyTheOverallNoticeIsRaised) {
    auto* interactions = GameObject::Create("UI")->AddComponent<PlayerInteractionsManager>();
    MakeManager(3);
    Listen();
    interactions->inVehicle = true;
    Kill();
    interactions->inVehicle = false;
    // The weapon notice reports 2 and not 1: the kill made in the vehicle was counted for the
    // weapon too, and just its notice was held back.
    Kill();
    EXPECT_EQ(seen.overall, (std::vector<int>{1, 2}));
    EXPECT_EQ(seen.weapon, (std::vector<int>{2}));
}

TEST_F(ComboManagerTest, TheHerosDeathResetsBothCombosAtOnce) {
    // Made before the manager, which subscribes to the death notice while MakeManager runs.
    auto* deaths = GameObject::Create("Deaths")->AddComponent<PlayerDieManager>();
    MakeManager(3);
    Kill();
    Kill();
    deaths->PlayerDiedEvent.Raise(1);
    // No step lies between the notice and these checks, so the reset has to happen inside the
    // handler and not in the next frame.
    EXPECT_EQ(manager->OverallComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(manager->WeaponComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(manager->WeaponComboInfo().WeaponNameInList, WeaponNameList::None);
    Listen();
    Kill();
    EXPECT_EQ(seen.overall, (std::vector<int>{1}));
}

TEST_F(ComboManagerTest, ADestroyedManagerLeavesTheKillAndDeathNotices) {
    auto* deaths = GameObject::Create("Deaths")->AddComponent<PlayerDieManager>();
    // Counts are compared with a baseline taken before the manager exists, so other subscribers do
    // not disturb the test.
    const std::size_t kills = EntityManager::Instance().PlayerKillEvent.size();
    const std::size_t died = deaths->PlayerDiedEvent.size();
    MakeManager(3);
    ASSERT_EQ(EntityManager::Instance().PlayerKillEvent.size(), kills + 1);
    ASSERT_EQ(deaths->PlayerDiedEvent.size(), died + 1);
    Destroy(manager->gameObject());
    Step();
    EXPECT_EQ(EntityManager::Instance().PlayerKillEvent.size(), kills);
    EXPECT_EQ(deaths->PlayerDiedEvent.size(), died);
    EXPECT_EQ(ComboManager::Instance(), nullptr);
    Kill();  // reaches no one
}

TEST_F(ComboManagerTest, TheAutoWindowSharesNinetySecondsAmongThePedestrians) {
    struct Case {
        const char* what;
        int storedPedestrians;
        float mult;
        float window;
    };
    // The window is 90 divided by the pedestrians in whole numbers, then multiplied: 90 / 7 gives
    // 12, and 90 / 10 gives 9, which at half is 4.5. Counts of 0 or below skip the division and
    // leave the window at 3.
    const Case cases[] = {
        {"the default 5", 5, 1, 18},
        {"3", 3, 1, 30},
        {"7 in whole seconds", 7, 1, 12},
        {"10 at half", 10, 0.5f, 4.5f},
        {"0 keeps the scene's window", 0, 1, 3},
        {"below 0 keeps the scene's window", -4, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseProfile::StoreValue(c.storedPedestrians, "MaxCountPedestrians");
        GameObject* object = GameObject::Create("Combos");
        // Kept inactive until the multiplier is set, so the manager starts with the case's value.
        // MakeManager is not used here because it turns the auto window off.
        object->SetActive(false);
        manager = object->AddComponent<ComboManager>();
        manager->AutoCalculateMult = c.mult;
        object->SetActive(true);
        Step();
        Kill();
        EXPECT_FLOAT_EQ(manager->TimeLeft(), c.window);
        // Each case removes its manager and steps once, so the next case does not run beside an
        // old one.
        Destroy(object);
        Step();
    }
}

TEST_F(ComboManagerTest, TheMeterEmptiesWithTheWindowAndHidesWhenItEnds) {
    MakeManager(3);
    EXPECT_FALSE(MeterShown());
    manager->UpdateComboMeter(2, "Glock", false);
    EXPECT_TRUE(MeterShown());
    EXPECT_TRUE(manager->ComboMeterText->gameObject()->activeSelf());
    EXPECT_TRUE(manager->ComboMeterSlider->gameObject()->activeSelf());
    EXPECT_EQ(MeterText(), "X2 COMBO with Glock");

    Kill();
    Wait(1.5f);
    // Half of the 3 second window has gone, so the slider stands at 1.5 / 3 = 0.5. The next wait
    // brings the total to 3.1 seconds, just past the end.
    EXPECT_NEAR(manager->ComboMeterSlider->value(), 0.5f, 0.01f);
    Wait(1.6f);
    EXPECT_FALSE(MeterShown());
    EXPECT_FALSE(manager->ComboMeterSlider->gameObject()->activeSelf());
    EXPECT_EQ(MeterText(), "");
}

TEST_F(ComboManagerTest, TheMeterTakesNoShowWithinItsCooldownButAlwaysTurnsOff) {
    MakeManager(3);
    manager->ComboMeterUpdateCooldown = 0.5f;
    Wait(0.5f);
    manager->UpdateComboMeter(1, "Glock", false);
    // Comes in the same instant as the show before it, so it is dropped and the text stays at X1.
    // After another 0.5 seconds the next show is taken.
    manager->UpdateComboMeter(2, "Glock", false);
    EXPECT_EQ(MeterText(), "X1 COMBO with Glock");
    Wait(0.5f);
    manager->UpdateComboMeter(3, "Bat", false);
    EXPECT_EQ(MeterText(), "X3 COMBO with Bat");
    manager->UpdateComboMeter(4, "Bat", false);
    // The last argument turns the meter off. It works although a show was taken a moment ago, so
    // the cooldown cannot leave a finished combo on screen.
    manager->UpdateComboMeter(0, "", true);
    EXPECT_FALSE(MeterShown());
}

TEST_F(ComboManagerTest, AManagerWithoutItsWholeMeterStillCountsAndTouchesNoPart) {
    MakeManager(3, false);
    GameObject* panel = GameObject::Create("ComboPanel");
    // The panel is set but the text and slider are not. It stays active through a show and through
    // the end of the window, so an incomplete meter is left alone as a whole.
    manager->ComboPanel = panel->transform();
    Listen();
    Kill();
    manager->UpdateComboMeter(1, "Glock", false);
    Wait(4);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(seen.overall, (std::vector<int>{1}));
}

}  // namespace
