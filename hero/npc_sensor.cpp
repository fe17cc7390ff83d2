#include "hero/npc_sensor.h"
#include "combat/smart_humanoid_controller.h"

void NPCSensor::OnTriggerEnter(engine::Collider*) {}
void NPCSensor::OnTriggerExit(engine::Collider*) {}

void NPCSensor::Describe(engine::TypeBuilder<NPCSensor>& t) {
    t.Field("DebugLog", &NPCSensor::DebugLog);
    t.Field("SmartNpcController", &NPCSensor::SmartNpcController);
}

ENGINE_TYPE(NPCSensor, engine::Behaviour)
