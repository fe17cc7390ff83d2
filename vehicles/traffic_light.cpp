#include "vehicles/traffic_light.h"

#include <cmath>
#include <cstdint>

namespace Game::Traffic {

using namespace engine;

void TrafficLight::Awake() {
    if (!LightAndObjects.empty()) {
        LightAndObjects.front().ActiveTime /= 2;
        // A single entry is both ends, and halved once.
        if (LightAndObjects.size() > 1) LightAndObjects.back().ActiveTime /= 2;
    }
    cycleTime = 0;
    for (const LightObjects& entry : LightAndObjects) {
        cycleTime += entry.ActiveTime;
        for (const Ref<GameObject>& object : entry.Objects) {
            if (object) object->SetActive(false);
        }
    }
}

void TrafficLight::OnEnable() {
    // A cycle of no time has no colour to show.
    if (!(cycleTime > 0)) return;
    const float now = Time::time();
    const float phase = std::fmod(now, cycleTime);
    const float cycleStart = now - phase;
    const auto cycle = static_cast<std::int64_t>(std::round(cycleStart / cycleTime));
    const bool upward = (cycle % 2 == 0) == RedFirst;
    float windowStart = 0;
    const std::size_t entry = CalculateCurrentColor(phase, upward, windowStart);
    redPhase = upward;
    ActivateLight(LightAndObjects[entry].TrafficLight);
    // On the cycle's grid, so that lights switched on at different moments change in the same step.
    lastSignalChangeTime = cycleStart + windowStart;
    currentSignalLength = LightAndObjects[entry].ActiveTime;
}

void TrafficLight::FixedUpdate() {
    if (currentTrafficLight == TrafficLightColor::None) return;
    if (Time::time() >= lastSignalChangeTime + currentSignalLength) NextSignal();
}

void TrafficLight::ActivateLight(TrafficLightColor trafficLightType) {
    if (currentTrafficLight != TrafficLightColor::None) SetLightObjectsStatus(currentTrafficLight, false);
    SetLightObjectsStatus(trafficLightType, true, currentSignalLength);
    currentTrafficLight = trafficLightType;
    lastSignalChangeTime = Time::time();
}

void TrafficLight::NextSignal() {
    // The change was due at the end of the current colour's time; counting the next from then,
    // not from the step that noticed it, keeps the light on the clock for good.
    const float due = lastSignalChangeTime + currentSignalLength;
    const int next = CalculateNextLightIndex();
    if (next >= 0 && next < static_cast<int>(LightAndObjects.size())) {
        ActivateLight(static_cast<TrafficLightColor>(next));
    } else {
        // The end colour stays for its second half: its own halved time, not what was left of its
        // first half when the light came on.
        redPhase = !redPhase;
        SetLightObjectsStatus(currentTrafficLight, true, currentSignalLength);
    }
    lastSignalChangeTime = due;
}

std::size_t TrafficLight::CalculateCurrentColor(float phaseTime, bool upward, float& windowStart) const {
    const std::size_t count = LightAndObjects.size();
    windowStart = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = upward ? i : count - 1 - i;
        const float windowEnd = windowStart + LightAndObjects[index].ActiveTime;
        // The last window takes a phase that the rounding of the sums left past it.
        if (phaseTime < windowEnd || i + 1 == count) return index;
        windowStart = windowEnd;
    }
    return 0;
}

int TrafficLight::CalculateNextLightIndex() const {
    return static_cast<int>(currentTrafficLight) + (redPhase ? 1 : -1);
}

void TrafficLight::SetLightObjectsStatus(TrafficLightColor trafficLightType, bool activate) {
    float signalLength = 0;
    SetLightObjectsStatus(trafficLightType, activate, signalLength);
}

void TrafficLight::SetLightObjectsStatus(TrafficLightColor trafficLightType, bool activate, float& signalLength) {
    signalLength = 0;
    for (const LightObjects& entry : LightAndObjects) {
        if (entry.TrafficLight != trafficLightType) continue;
        signalLength = entry.ActiveTime;
        for (const Ref<GameObject>& object : entry.Objects) {
            if (object) object->SetActive(activate);
        }
        return;
    }
}

void TrafficLight::LightObjects::Describe(TypeBuilder<LightObjects>& t) {
    t.Field("TrafficLight", &LightObjects::TrafficLight);
    t.Field("ActiveTime", &LightObjects::ActiveTime);
    t.Field("Objects", &LightObjects::Objects);
}

void TrafficLight::Describe(TypeBuilder<TrafficLight>& t) {
    t.Field("RedFirst", &TrafficLight::RedFirst);
    t.Field("LightAndObjects", &TrafficLight::LightAndObjects);
}

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::TrafficLight, engine::Behaviour)
