// The fade action of a cutscene: the cutscene panel's image blends from one colour toward another
// and the action ends after its time-out; at the end the image is clear.
#pragma once

#include "platform/math.h"
#include "platform/ui.h"
#include "quests/cutscene.h"

class AnimatePanel : public Cutscene {
public:
    void StartScene() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<AnimatePanel>& t);

    engine::Color StartColor = engine::Color::clear;
    engine::Color EndColor = engine::Color::black;
    engine::Color CurrentColor = engine::Color::clear;
    float TimeOut = 0;
    float Speed = 1;

protected:
    void Stopped() override;

private:
    float timer = 0;
    engine::Ref<engine::Image> img;
};
