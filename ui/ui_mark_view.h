// The HUD view of one mark: an icon that can be hidden, and in its labelled form the distance to
// the target in whole metres and a pulsing colour.
#pragma once

#include "platform/engine.h"
#include "platform/math/animation_curve.h"
#include "platform/ui.h"

namespace Game::UI {

class UIMarkViewBase : public engine::Behaviour {
public:
    engine::Color IconColor() const;
    void SetIconColor(engine::Color value);
    void SetIconSprite(engine::Sprite* pic);
    // Alpha 0 when hidden, 1 when shown.
    void Hide(bool value);
    bool Hidden() const;
    // Found on first use.
    engine::RectTransform* Rect();

    static void Describe(engine::TypeBuilder<UIMarkViewBase>& t);

    engine::Ref<engine::Image> m_Image;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;

private:
    engine::Ref<engine::RectTransform> m_Rect;
};

class UIMarkView : public UIMarkViewBase {
public:
    void Start() override;
    void Update() override;

    // The label changes only when the whole metres (cut towards zero) do.
    void UpdateDistanceLabel(float dist);

    static void Describe(engine::TypeBuilder<UIMarkView>& t);

    engine::Ref<engine::Text> m_DistanceLabel;
    engine::Color m_ColorA = engine::Color::white;
    engine::Color m_ColorB{1, 0.8f, 0.2f, 1};
    // Blend from A to B over real time, repeated with the curve's length so the mark keeps
    // pulsing while the game is paused.
    engine::AnimationCurve m_Curve{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};

private:
    float startTime = 0;
    int lastDistance = -1;
};

}  // namespace Game::UI
