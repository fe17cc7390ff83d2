/*
 * Fades the panel's image a step per update until the time runs out; without a panel the timer
 * still runs, so the action still ends.
 */
#include "quests/cutscene_animate_panel.h"

#include "quests/cutscene_panel.h"

using namespace engine;

ENGINE_TYPE(AnimatePanel, Cutscene)

void AnimatePanel::Describe(TypeBuilder<AnimatePanel>& t) {
    t.Field("StartColor", &AnimatePanel::StartColor);
    t.Field("EndColor", &AnimatePanel::EndColor);
    t.Field("TimeOut", &AnimatePanel::TimeOut);
    t.Field("Speed", &AnimatePanel::Speed);
}

void AnimatePanel::StartScene() {
    const CutscenePanel* panel = CutscenePanel::Instance();
    img = panel ? panel->FadeImage : nullptr;
    timer = 0;
    CurrentColor = StartColor;
    Cutscene::StartScene();
}

void AnimatePanel::Update() {
    if (!IsPlaying) return;
    if (timer > TimeOut) EndScene(true);
    // The ending step blends once more: the image holds that colour until another fade or the
    // panel's close.
    const float dt = Time::deltaTime();
    timer += dt;
    // Blends from the current colour, not StartColor, by a share that grows with time: dt 0.02,
    // timer 0.5 and Speed 1 cover 1% of the remaining gap.
    CurrentColor = Color::Lerp(CurrentColor, EndColor, dt * timer * Speed);
    if (img) img->color = CurrentColor;
}

void AnimatePanel::Stopped() {
    if (img) img->color = Color(0, 0, 0, 0);
}
