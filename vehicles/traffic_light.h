// A traffic light at a crossing: it runs through its colours on the game clock and, for each,
// switches that colour's objects on (its lamps and, for red, the invisible boxes on
// "TrafficPseudoObstacles" that stand across the lanes and stop the traffic drivers).
//
// The cycle is fixed to the clock, not to the moment the light was switched on: a light the
// stash switches on again works out its colour from the time, so lights with the same settings
// always agree, and `RedFirst` puts a light half a cycle out of step with the others. The
// colours run up (Red, Yellow, Green) in one cycle and down in the next; the end colours'
// times are halved on wake, so that each shows its whole time across the turn.
#pragma once

#include "platform/engine.h"

#include <cstdint>
#include <vector>

namespace Game::Traffic {

class TrafficLight : public engine::Behaviour {
public:
    enum class TrafficLightColor : std::int32_t { None = -1, Red = 0, Yellow = 1, Green = 2 };

    // One colour: how long it shows and what is on while it does.
    class LightObjects {
    public:
        TrafficLightColor TrafficLight = TrafficLightColor::None;
        float ActiveTime = 0;
        std::vector<engine::Ref<engine::GameObject>> Objects;
        static void Describe(engine::TypeBuilder<LightObjects>& t);
    };

    static constexpr const char* TrafficObstaclesLayerName = "TrafficPseudoObstacles";

    bool RedFirst = false;
    // In colour order: entry i holds the colour whose value is i.
    std::vector<LightObjects> LightAndObjects;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    // Switches the shown colour's objects off and the new one's on, from now.
    void ActivateLight(TrafficLightColor trafficLightType);
    // The next colour once the current one's time is up; past an end the direction turns and the
    // end colour stays for its second half.
    void NextSignal();
    // The entry index NextSignal goes to; outside the entries the direction turns instead.
    int CalculateNextLightIndex() const;
    void SetLightObjectsStatus(TrafficLightColor trafficLightType, bool activate);
    void SetLightObjectsStatus(TrafficLightColor trafficLightType, bool activate, float& signalLength);

    TrafficLightColor CurrentTrafficLight() const { return currentTrafficLight; }

    static void Describe(engine::TypeBuilder<TrafficLight>& t);

private:
    // The entry showing `phaseTime` into a cycle whose colours run up or down, and where in the
    // cycle its window starts. The light is scheduled from that start, not from now plus what is
    // left of the window: in single precision the latter can end a step away from another light's.
    std::size_t CalculateCurrentColor(float phaseTime, bool upward, float& windowStart) const;

    TrafficLightColor currentTrafficLight = TrafficLightColor::None;
    float lastSignalChangeTime = 0;
    float currentSignalLength = 0;
    bool redPhase = false;
    float cycleTime = 0;
};

}  // namespace Game::Traffic
