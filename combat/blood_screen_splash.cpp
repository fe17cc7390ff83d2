/*
 * Drives the alpha of an image on the same object from a countdown that Hit refills. With the
 * defaults, 0.25 s after a hit gives 0.75 * 0.5 = 0.375.
 */
#include "combat/blood_screen_splash.h"

#include "platform/math.h"

using namespace engine;

void BloodScreenSplash::Awake() {
    instance.Register(this);
    screen = GetComponent<Image>();
}

void BloodScreenSplash::Update() {
    if (screen) screen->color.a = Mathf::Clamp(timeout / FadeoutTimer, 0.0f, 1.0f) * MaxAlpha;
    timeout -= Time::deltaTime();
}

void BloodScreenSplash::Describe(TypeBuilder<BloodScreenSplash>& t) {
    t.Field("FadeoutTimer", &BloodScreenSplash::FadeoutTimer);
    t.Field("MaxAlpha", &BloodScreenSplash::MaxAlpha);
}

ENGINE_TYPE(BloodScreenSplash, engine::Behaviour)
