#include "core/pool_manager.h"
#include "hero/car_with_hero_fixture.h"
#include "hero/factions_manager.h"
#include "hero/player_die_manager.h"
#include "progression/player_info_manager.h"
#include "quests/game_event_manager.h"
#include "ui/ad_manager.h"
#include "ui/in_game_log_manager.h"
#include "ui/menu_panel_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace hero_test;
using Game::Character::PlayerInfoManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::InGameLogManager;
using Game::GlobalComponent::Qwest::GameEventManager;
using Game::GlobalComponent::Qwest::BaseTask;
using DethType = PlayerDieManager::DethType;

namespace {

// Hears the causes the hub hands out, with the game time of each.
struct CauseRecorder final : BaseTask {
    std::vector<DethType> causes;
    std::vector<float> times;
    void PlayerDeadEvent(DethType type) override {
        causes.push_back(type);
        times.push_back(Time::time());
    }
};

// The hero beside its car with the level's death panel over the game panel, a hospital east of
// it, a police point west of it, three ports, the hub, the purse and the message log.
class DeathTest : public CarWithHero {
protected:
    static constexpr Vector3 kHospital{40, 0, 20};
    static constexpr Vector3 kPolice{-40, 0, 20};
    // The first two are as near to the hero's street spot as each other, the third is nearer to
    // nothing.
    static constexpr Vector3 kPorts[] = {{0, 0, -20}, {20, 0, 0}, {0, 0, 60}};

    DeathTest() {
        factions = GameObject::Create("Factions")->AddComponent<FactionsManager>();
        GameObject* ui = GameObject::Create("UI");
        menu = ui->AddComponent<MenuPanelManager>();
        gamePanel = GameObject::Create("Game", ui->transform())->AddComponent<Animator>();
        deadPanel = GameObject::Create("Dead", ui->transform())->AddComponent<Animator>();
        menu->OpenPanel(gamePanel);
        black = GameObject::Create("Black", deadPanel->transform())->AddComponent<Image>();
        message = GameObject::Create("Message", deadPanel->transform())->AddComponent<Text>();

        deaths = GameObject::Create("Deaths")->AddComponent<PlayerDieManager>();
        deaths->Links.MenuManager = menu;
        deaths->Links.DeadPanel = deadPanel;
        deaths->Links.BlackScreen = black;
        deaths->Links.DeadMessageText = message;
        deaths->BlackScreenLevel = 1;
        deaths->FadeSpeed = 0.25f;
        deaths->DeadMessage = "Down";
        deaths->HospitalRessurectPoint = Place("Hospital", kHospital, 90);
        deaths->PoliceRessurectPoint = Place("Police", kPolice, 180);
        for (const Vector3& at : kPorts) deaths->Ports.emplace_back(Place("Port", at, 0));
        deaths->PlayerDiedEvent.Subscribe([this](float) { ++died; });
        deaths->PlayerResurrectEvent.Subscribe([this](float) { ++resurrected; });

        hub = GameObject::Create("Hub")->AddComponent<GameEventManager>();
        hub->activeAchievements.push_back(&recorder);
        GameObject::Create("Purse")->AddComponent<PlayerInfoManager>();
        PlayerInfoManager::SetMoney(5000);

        log = GameObject::Create("Log")->AddComponent<InGameLogManager>();
        GameObject* line = GameObject::Create("Line", ui->transform());
        log->TextSample = line->AddComponent<Text>();
        line->SetActive(false);
        log->StartTextPosition = ui->AddComponent<RectTransform>();
        log->MessageLifeTime = 100;

        police = Make("Officer", Faction::Police);
        gangster = Make("Gangster", Faction::Gang);
    }

    Transform* Place(const char* name, Vector3 at, float yaw) {
        Transform* point = GameObject::Create(name)->transform();
        point->SetPosition(at);
        point->SetRotation(Quaternion::Euler(0, yaw, 0));
        return point;
    }

    HitEntity* Make(const char* name, Faction faction) {
        auto* entity = GameObject::Create(name)->AddComponent<HitEntity>();
        entity->Faction = faction;
        return entity;
    }

    void Kill(DamageType type, HitEntity* owner) { hero->OnHit(type, owner, 100000, Vector3::zero, Vector3::zero, 0); }

    // Until the death is reported, at most `seconds` of game time.
    void RunToReport(float seconds = 10, double dt = 0.02) {
        const std::size_t before = recorder.causes.size();
        for (int i = 0; i < static_cast<int>(seconds / dt) && recorder.causes.size() == before; ++i) Step(1, dt);
    }

    std::vector<std::string> LoggedLines() const {
        std::vector<std::string> lines;
        for (const auto& line : log->Queued()) lines.push_back(line->text);
        for (const auto& line : log->Shown()) lines.push_back(line->text);
        return lines;
    }

    FactionsManager* factions = nullptr;
    MenuPanelManager* menu = nullptr;
    Animator* gamePanel = nullptr;
    Animator* deadPanel = nullptr;
    Image* black = nullptr;
    Text* message = nullptr;
    PlayerDieManager* deaths = nullptr;
    GameEventManager* hub = nullptr;
    InGameLogManager* log = nullptr;
    CauseRecorder recorder;
    HitEntity* police = nullptr;
    HitEntity* gangster = nullptr;
    int died = 0;
    int resurrected = 0;
};

// Each cause of death: where the hero comes back, what it pays and what the hub hears.
TEST_F(DeathTest, EachCauseBringsTheHeroBackAtItsPlaceForItsCharge) {
    struct Case {
        const char* what;
        std::function<void()> kill;
        Vector3 place;
        int money;
        std::vector<std::string> logged;
        DethType cause;
    };
    const std::vector<Case> cases = {
        {"shot by a gangster", [this] { Kill(DamageType::Bullet, gangster); }, kHospital, 4500, {"-500 money"},
         DethType::Shooting},
        {"shot by the police", [this] { Kill(DamageType::Bullet, police); }, kPolice, 4000, {"-1000 money"},
         DethType::Shooting},
        {"drowned, the first of two equally near ports", [this] { Kill(DamageType::Water, nullptr); }, kPorts[0],
         5000, {}, DethType::Drowing},
        {"blown up", [this] { Kill(DamageType::Explosion, gangster); }, kHospital, 4500, {"-500 money"},
         DethType::Explosion},
        {"beaten", [this] { Kill(DamageType::MeleeHit, gangster); }, kHospital, 4500, {"-500 money"},
         DethType::None},
        {"in a car, hit by a bullet", [this] {
             Seat();
             Kill(DamageType::Bullet, gangster);
         },
         kHospital, 4500, {"-500 money"}, DethType::CarAccident},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfoManager::SetMoney(5000);
        heroObject->transform()->SetPosition(Vector3::zero);
        recorder.causes.clear();
        c.kill();
        ASSERT_TRUE(hero->Dead);
        RunToReport();
        EXPECT_FALSE(hero->Dead);
        const Vector3 at = heroObject->transform()->position();
        EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, c.place), 0.5f) << at.x << ", " << at.z;
        EXPECT_EQ(PlayerInfoManager::Money(), c.money);
        EXPECT_EQ(LoggedLines(), c.logged);
        EXPECT_EQ(recorder.causes, std::vector<DethType>{c.cause});
        EXPECT_FALSE(deaths->dieInCar);
        EXPECT_FALSE(deaths->deadEventTriggered);
        for (const auto& line : std::vector(log->Shown())) log->RemoveMessageImmediate(line.Get());
        for (int i = 0; i < 100 && !log->Queued().empty(); ++i) Step(1);
        for (const auto& line : std::vector(log->Shown())) log->RemoveMessageImmediate(line.Get());
    }
}

// A fall from a roof onto the street: the landing's damage kills and is reported as a fall.
TEST_F(DeathTest, AFallFromARoofIsReportedAsAFall) {
    controller->useSuperheroLandings = false;
    hero->UpdateOnFallImpact();
    heroObject->transform()->SetPosition({0, 40, 0});
    for (int i = 0; i < 300 && !hero->Dead; ++i) Step(1);
    ASSERT_TRUE(hero->Dead) << "health " << hero->Health.Current;
    RunToReport();
    EXPECT_EQ(recorder.causes, std::vector<DethType>{DethType::Falling});
    const Vector3 at = heroObject->transform()->position();
    EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, kHospital), 0.5f);
}

// The charge is taken only when the purse holds all of it; a transformer comes back free.
TEST_F(DeathTest, TheChargeIsTakenWholeOrNotAtAll) {
    struct Case {
        const char* what;
        int money;
        bool transformer;
        int left;
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {"999 for a police kill", 999, false, 999, {}},
        {"exactly 1000", 1000, false, 0, {"-1000 money"}},
        {"an empty purse", 0, false, 0, {}},
        {"a transformer", 5000, true, 5000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfoManager::SetMoney(c.money);
        hero->IsTransformer = c.transformer;
        Kill(DamageType::Bullet, police);
        RunToReport();
        EXPECT_EQ(PlayerInfoManager::Money(), c.left);
        EXPECT_EQ(LoggedLines(), c.logged);
        for (const auto& line : std::vector(log->Queued().begin(), log->Queued().end())) log->RemoveMessageImmediate(line.Get());
        for (int i = 0; i < 100 && !log->Queued().empty(); ++i) Step(1);
        for (const auto& line : std::vector(log->Shown())) log->RemoveMessageImmediate(line.Get());
    }
}

// The police stop hunting the dead hero, and so do their friends.
TEST_F(DeathTest, TheDeathCalmsThePolice) {
    factions->ChangePlayerRelations(Faction::Police, Relations::Hostile);
    Kill(DamageType::Bullet, police);
    EXPECT_EQ(factions->GetPlayerRelations(Faction::Police), Relations::Neutral);
}

// The panel: opened over the game panel, the screen fades to the level, the hero is back while
// it is black, the message is typed, held and erased, the screen fades out and the game panel
// is open again.
TEST_F(DeathTest, ThePanelTypesTheMessageOverTheBlackScreen) {
    Kill(DamageType::Bullet, gangster);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(menu->GetCurrentPanel(), deadPanel);
    std::vector<std::string> typed;
    float darkest = 0, darknessAtResurrection = -1;
    for (int i = 0; i < 500 && recorder.causes.empty(); ++i) {
        Step(1);
        darkest = std::max(darkest, black->color.a);
        if (!hero->Dead && darknessAtResurrection < 0) darknessAtResurrection = black->color.a;
        if (typed.empty() || typed.back() != message->text) typed.push_back(message->text);
    }
    EXPECT_FLOAT_EQ(darkest, 1);
    EXPECT_FLOAT_EQ(darknessAtResurrection, 1) << "the hero comes back only behind the black screen";
    const std::vector<std::string> expected = {"", "D", "Do", "Dow", "Down", "Dow", "Do", "D", ""};
    EXPECT_EQ(typed, expected);
    EXPECT_EQ(resurrected, 1);
    EXPECT_LE(black->color.a, 0);
    EXPECT_EQ(menu->GetCurrentPanel(), gamePanel);
}

// With no fade level the hero is back in the routine's first frame.
TEST_F(DeathTest, WithoutAFadeTheHeroIsBackAtOnce) {
    deaths->BlackScreenLevel = 0;
    Kill(DamageType::Bullet, gangster);
    EXPECT_FALSE(hero->Dead);
    EXPECT_EQ(resurrected, 1);
}

// The message's waits are real seconds of the engine's clock, which runs on frame time, so the
// report comes at the same time at every frame rate; an empty message still waits its hold.
TEST_F(DeathTest, TheRoutineTakesTheSameTimeAtEveryFrameRate) {
    struct Case {
        const char* message;
        float seconds;  // typing, hold, erasing and the report's wait, without the fades
    };
    const std::vector<Case> cases = {{"Down", 4 * 0.2f + 1 + 4 * 0.1f + 2}, {"", 1 + 2}};
    for (const Case& c : cases) {
        for (const double fps : {30.0, 60.0, 144.0}) {
            SCOPED_TRACE(std::string(c.message) + " at " + std::to_string(fps));
            deaths->DeadMessage = c.message;
            recorder.causes.clear();
            recorder.times.clear();
            const float start = Time::time();
            Kill(DamageType::Bullet, gangster);
            RunToReport(10, 1 / fps);
            ASSERT_EQ(recorder.times.size(), 1u);
            // Four frames of fading in and two out.
            EXPECT_NEAR(recorder.times[0] - start, c.seconds + 6 / fps, 2.5 / fps);
        }
    }
}

// A death while one is handled waits for it: the first death's panel is not taken for the
// panel to go back to, and the second death is handled and reported in its turn.
TEST_F(DeathTest, ASecondDeathDuringTheRoutineIsHandledAfterIt) {
    Kill(DamageType::Bullet, gangster);
    for (int i = 0; i < 100 && hero->Dead; ++i) Step(1);
    ASSERT_FALSE(hero->Dead);
    Kill(DamageType::Water, nullptr);
    EXPECT_EQ(died, 1) << "not announced while the first is handled";
    RunToReport();
    ASSERT_EQ(recorder.causes.size(), 1u);
    RunToReport();
    EXPECT_EQ(recorder.causes, (std::vector<DethType>{DethType::Drowing, DethType::Drowing}))
        << "the cause is read at the report, after the second death";
    EXPECT_EQ(died, 2);
    EXPECT_EQ(resurrected, 2);
    EXPECT_FALSE(hero->Dead);
    EXPECT_FALSE(deaths->deadEventTriggered);
    EXPECT_EQ(menu->GetCurrentPanel(), gamePanel);
}

// A fade speed that would never reach its end is replaced, and the routine ends.
TEST_F(DeathTest, AFadeSpeedOfZeroOrBelowStillEnds) {
    for (const float speed : {0.0f, -0.5f}) {
        SCOPED_TRACE(speed);
        deaths->FadeSpeed = speed;
        recorder.causes.clear();
        Kill(DamageType::Bullet, gangster);
        RunToReport();
        EXPECT_EQ(recorder.causes.size(), 1u);
        EXPECT_LE(black->color.a, 0);
    }
}

// Special ragdolls by damage type: the first matching entry, none without one; the dead hero
// lies as the special ragdoll of what killed it, else as its own.
TEST_F(DeathTest, TheSpecialRagdollIsTheFirstOfItsDamageType) {
    GameObject* burnt = runtime.LoadTemplate("Ragdolls/HeroRagdoll");
    GameObject* charred = GameObject::Create("Charred");
    deaths->RagdolChangers = {{DamageType::Energy, burnt}, {DamageType::Energy, charred}};
    EXPECT_EQ(deaths->GetSpecificRagdoll(DamageType::Energy), burnt);
    EXPECT_EQ(deaths->GetSpecificRagdoll(DamageType::Bullet), nullptr);

    for (const DamageType type : {DamageType::Energy, DamageType::Bullet}) {
        SCOPED_TRACE(static_cast<int>(type));
        Kill(type, gangster);
        ASSERT_NE(hero->CurrentRagdoll(), nullptr);
        const bool special = PoolManager::Instance().PrefabOf(hero->CurrentRagdoll()) == burnt;
        EXPECT_EQ(special, type == DamageType::Energy);
        RunToReport();
    }
}

}  // namespace
