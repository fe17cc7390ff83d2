// Traffic lights on the game clock: the colour sequence across the turns, lights switched on at
// different moments agreeing, a light switched off and on again keeping its place, no drift, and
// the red light's obstacle boxes. Each runs at 30, 60 and 144 frames a second.
#include "platform/engine_test_support.h"
#include "platform/physics.h"
#include "vehicles/traffic_light.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

using namespace engine;
using Game::Traffic::TrafficLight;
using Light = TrafficLight::TrafficLightColor;

namespace {

struct Entry {
    Light color;
    float activeTime;
};

const std::vector<Entry> kCity = {{Light::Red, 10}, {Light::Yellow, 2}, {Light::Green, 10}};

Light Opposite(Light c) {
    if (c == Light::Red) return Light::Green;
    if (c == Light::Green) return Light::Red;
    return c;
}

struct Pack {
    TrafficLight* light = nullptr;
    // One lamp per entry, and the red entry's obstacle box.
    std::vector<GameObject*> lamps;
    GameObject* obstacle = nullptr;

    GameObject* object() const { return light->gameObject(); }

    // The colour whose lamp is lit; None when none is, and a failure when more than one is.
    Light Lit() const {
        Light lit = Light::None;
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            if (!lamps[i]->activeSelf()) continue;
            EXPECT_EQ(lit, Light::None) << "two lamps lit";
            lit = light->LightAndObjects[i].TrafficLight;
        }
        return lit;
    }
};

class TrafficLightTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<int> {
protected:
    double Frame() const { return 1.0 / GetParam(); }

    // A light with a lamp per entry (and, for red, an obstacle box), switched off until Enable.
    Pack Make(bool redFirst, const std::vector<Entry>& entries = kCity) {
        Pack pack;
        GameObject* object = GameObject::Create("TrafficLight");
        object->SetActive(false);
        pack.light = object->AddComponent<TrafficLight>();
        pack.light->RedFirst = redFirst;
        for (const Entry& e : entries) {
            GameObject* lamp = GameObject::Create("Lamp", object->transform());
            pack.lamps.push_back(lamp);
            TrafficLight::LightObjects colour;
            colour.TrafficLight = e.color;
            colour.ActiveTime = e.activeTime;
            colour.Objects.emplace_back(lamp);
            if (e.color == Light::Red) {
                pack.obstacle = GameObject::Create("RedObstacle", object->transform());
                pack.obstacle->SetLayer(LayerMask::NameToLayer(TrafficLight::TrafficObstaclesLayerName));
                pack.obstacle->AddComponent<BoxCollider>()->SetIsTrigger(true);
                colour.Objects.emplace_back(pack.obstacle);
            }
            pack.light->LightAndObjects.push_back(std::move(colour));
        }
        return pack;
    }

    // Frames until the game clock reaches `time`.
    void RunTo(double time) {
        while (Time::time() < time - 1e-6) Step(1, Frame());
    }

    // Runs until the light shows another colour and gives the game time it was first seen at.
    double NextChange(const Pack& pack, double limit = 60) {
        const Light before = pack.Lit();
        const double until = Time::time() + limit;
        while (pack.Lit() == before && Time::time() < until) Step(1, Frame());
        return Time::time();
    }

    // A change seen in the frame after the physics step that made it.
    void ExpectChangeAt(double seen, double due) const {
        EXPECT_GE(seen, due - 1e-4);
        EXPECT_LE(seen, due + Frame() + 0.02 + 1e-4);
    }
};

TEST_P(TrafficLightTest, RunsTheEndColoursTheirWholeTimeAcrossTheTurns) {
    Pack pack = Make(true);
    pack.object()->SetActive(true);
    EXPECT_EQ(pack.Lit(), Light::Red);
    // Red's first half, then Yellow 2, Green 10 across the turn, Yellow 2, Red 10, ...
    const std::array<std::pair<Light, double>, 7> expected = {{{Light::Yellow, 5},
                                                               {Light::Green, 7},
                                                               {Light::Yellow, 17},
                                                               {Light::Red, 19},
                                                               {Light::Yellow, 29},
                                                               {Light::Green, 31},
                                                               {Light::Yellow, 41}}};
    for (const auto& [color, at] : expected) {
        ExpectChangeAt(NextChange(pack), at);
        EXPECT_EQ(pack.Lit(), color) << "at " << at;
        EXPECT_EQ(pack.light->CurrentTrafficLight(), color);
    }
}

TEST_P(TrafficLightTest, LightsSwitchedOnApartAgreeAndOppositePhasesShowOppositeEnds) {
    Pack first = Make(true), later = Make(true), opposite = Make(false);
    first.object()->SetActive(true);
    RunTo(4.1);
    opposite.object()->SetActive(true);
    RunTo(13.37);
    later.object()->SetActive(true);
    while (Time::time() < 80) {
        ASSERT_EQ(later.Lit(), first.Lit()) << "at " << Time::time();
        ASSERT_EQ(opposite.Lit(), Opposite(first.Lit())) << "at " << Time::time();
        Step(1, Frame());
    }
}

// Switched off at 2 s (as the stash does when its sector goes) and on again later.
struct Rewake {
    double on;
    Light shown;
    // The next two changes: when, and to which colour.
    std::array<std::pair<double, Light>, 2> then;
};

TEST_P(TrafficLightTest, ALightSwitchedOnAgainTakesItsPlaceInTheCycle) {
    const std::array<Rewake, 5> cases = {{
        {14, Light::Green, {{{17, Light::Yellow}, {19, Light::Red}}}},  // 3 s before the end of green
        {10, Light::Green, {{{17, Light::Yellow}, {19, Light::Red}}}},  // green's first half: all of the second
        {20, Light::Red, {{{29, Light::Yellow}, {31, Light::Green}}}},
        {6, Light::Yellow, {{{7, Light::Green}, {17, Light::Yellow}}}},
        {42, Light::Yellow, {{{43, Light::Red}, {53, Light::Yellow}}}},
    }};
    for (const Rewake& c : cases) {
        SCOPED_TRACE(c.on);
        Pack pack = Make(true);
        pack.object()->SetActive(true);
        RunTo(Time::time() + 2);
        pack.object()->SetActive(false);
        // Each case starts from 0 on its own clock: the cycle is 12 s.
        const double origin = std::floor(Time::time() / 24) * 24 + 24;
        RunTo(origin + c.on);
        pack.object()->SetActive(true);
        EXPECT_EQ(pack.Lit(), c.shown);
        for (const auto& [at, color] : c.then) {
            ExpectChangeAt(NextChange(pack), origin + at);
            EXPECT_EQ(pack.Lit(), color);
        }
        Destroy(pack.object());
    }
}

TEST_P(TrafficLightTest, ASingleColourStaysOnThroughEveryTurn) {
    Pack pack = Make(false, {{Light::Green, 10}});
    pack.object()->SetActive(true);
    for (double t = 0; t < 60; t += 0.5) {
        RunTo(t);
        ASSERT_EQ(pack.Lit(), Light::Green) << "at " << t;
        if (t == 33) {
            pack.object()->SetActive(false);
            pack.object()->SetActive(true);
        }
    }
}

TEST_P(TrafficLightTest, ACycleOfNoTimeShowsNothing) {
    const std::array<std::vector<Entry>, 2> cases = {{{}, {{Light::Red, 0}, {Light::Yellow, 0}, {Light::Green, 0}}}};
    for (const std::vector<Entry>& entries : cases) {
        Pack pack = Make(true, entries);
        pack.object()->SetActive(true);
        RunTo(Time::time() + 3);
        EXPECT_EQ(pack.light->CurrentTrafficLight(), Light::None);
        EXPECT_EQ(pack.Lit(), Light::None);
        if (pack.obstacle) {
            EXPECT_FALSE(pack.obstacle->activeSelf());
        }
    }
}

TEST_P(TrafficLightTest, StaysOnTheClockOverManyCycles) {
    // Times the physics step does not divide, so each change falls inside a step; a light that
    // counted each colour from the step that noticed the last change would fall behind.
    const std::vector<Entry> entries = {{Light::Red, 10.25f}, {Light::Yellow, 2.25f}, {Light::Green, 10.25f}};
    Pack running = Make(true, entries), fresh = Make(true, entries);
    running.object()->SetActive(true);
    const double cycle = 12.5;
    RunTo(100 * cycle + 3);
    fresh.object()->SetActive(true);
    while (Time::time() < 102 * cycle) {
        ASSERT_EQ(running.Lit(), fresh.Lit()) << "at " << Time::time();
        Step(1, Frame());
    }
    // Cycle 102 is even: Red's first half ends 5.125 s into it.
    ExpectChangeAt(NextChange(running), 102 * cycle + 5.125);
}

TEST_P(TrafficLightTest, TheObstacleBoxStandsInTheWorldOnlyWhileRed) {
    Pack pack = Make(true);
    pack.object()->SetActive(true);
    const int mask = LayerMask::GetMask({TrafficLight::TrafficObstaclesLayerName});
    auto found = [&] {
        return !Physics::OverlapBox(Vector3::zero, Vector3(0.2f, 0.2f, 0.2f), Quaternion::identity, mask,
                                    QueryTriggerInteraction::Collide)
                    .empty();
    };
    for (const auto& [at, red] : std::array<std::pair<double, bool>, 4>{{{1, true}, {6, false}, {10, false}, {20, true}}}) {
        RunTo(at);
        EXPECT_EQ(pack.obstacle->activeSelf(), red) << "at " << at;
        EXPECT_EQ(found(), red) << "at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TrafficLightTest, ::testing::Values(30, 60, 144));

}  // namespace
