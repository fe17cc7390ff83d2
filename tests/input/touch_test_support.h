// A phone screen with a canvas, and fingers driven through the engine's touches, so that the
// interface's event system delivers the presses, drags and releases by finger id.
#pragma once

#include "platform/render.h"
#include "platform/ui.h"
#include "tests/platform/engine_test_support.h"

namespace touch_testing {

class TouchTest : public engine::testing::EngineTest {
protected:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    void SetUp() override {
        engine::Screen::SetSize(kWidth, kHeight, 400);
        engine::Application::SetMobilePlatform(true);
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine::Application::SetMobilePlatform(false); }

    // A widget that takes pointer events over `size` centred at `center` (screen pixels).
    engine::GameObject* Widget(const char* name, engine::Vector2 center, engine::Vector2 size) {
        engine::GameObject* w = engine::GameObject::Create(name, canvas->transform());
        auto* r = w->AddComponent<engine::RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetAnchoredPosition(center);
        r->SetSizeDelta(size);
        w->AddComponent<engine::Image>();
        return w;
    }

    // A child rectangle anchored at `anchor` of its parent, drawn but not hit.
    static engine::RectTransform* Part(const char* name, engine::GameObject* parent, engine::Vector2 anchor,
                                       engine::Vector2 at, engine::Vector2 size = {50, 50}) {
        engine::GameObject* p = engine::GameObject::Create(name, parent->transform());
        auto* r = p->AddComponent<engine::RectTransform>();
        r->SetAnchorMin(anchor);
        r->SetAnchorMax(anchor);
        r->SetAnchoredPosition(at);
        r->SetSizeDelta(size);
        return r;
    }

    // One finger event, then one frame of `dt`.
    void Finger(int id, engine::TouchPhase phase, engine::Vector2 at, double dt = 0.02) {
        input.TouchEvent(id, phase, at);
        Step(1, dt);
    }

    engine::InputSystem& input = runtime.System<engine::InputSystem>();
    engine::GameObject* canvas = nullptr;
};

// The frame rates the timing cases run at.
inline constexpr double kFrameRates[] = {30.0, 60.0, 144.0};

}  // namespace touch_testing
