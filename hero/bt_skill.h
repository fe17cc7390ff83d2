// The on-screen skill button: the first press is free, every later one asks for an interstitial.
#pragma once

#include "platform/engine.h"

class PlayerController;

class BtSkill : public engine::Behaviour {
public:
    // The ad placement of a paid skill.
    static constexpr const char* VideoPlacement = "fa_slam_skill";

    void OnButtonClick();
    void OnButtonVideo();

    static void Describe(engine::TypeBuilder<BtSkill>& t);

    engine::Ref<PlayerController> controller;
    engine::Ref<engine::GameObject> btNormal;
    engine::Ref<engine::GameObject> btVideo;

private:
    PlayerController* FindController();
};
