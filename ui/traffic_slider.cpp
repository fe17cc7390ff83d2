/*
 * Ties one slider to both traffic caps: waking publishes it through the static `DensitySlider` and
 * starts listening, starting shows the stored cap, and later moves write to `QualityManager`.
 */
#include "ui/traffic_slider.h"

#include "core/quality_manager.h"

using namespace engine;

void TrafficSlider::Awake() {
    Slider* slider = GetComponent<Slider>();
    DensitySlider = slider;
    if (slider) slider->onValueChanged.AddListener(&ChangeDensity);
}

void TrafficSlider::Start() { UpdteValue(); }

void TrafficSlider::UpdteValue() {
    // A notifying set would run `ChangeDensity` and overwrite the vehicle cap with the pedestrian
    // one.
    if (Slider* slider = DensitySlider.Get()) slider->SetValueWithoutNotify(static_cast<float>(QualityManager::CountPedestrians()));
}

void TrafficSlider::ChangeDensity(float density) {
    const int count = static_cast<int>(density);
    QualityManager::SetCountPedestrians(count);
    QualityManager::SetCountVehicles(count);
}

ENGINE_TYPE(TrafficSlider, engine::Behaviour)
