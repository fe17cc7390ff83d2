/*
 * Draws one mark: the base view sets icon, colour and visibility, and the labelled view adds a
 * colour pulse and a distance text. The mark manager calls `Hide`, `Rect` and
 * `UpdateDistanceLabel`, while the pulse runs from the view's own `Update`. Image, canvas group
 * and label are optional.
 */
#include "ui/ui_mark_view.h"

#include <cmath>
#include <string>

using namespace engine;

namespace Game::UI {

Color UIMarkViewBase::IconColor() const { return m_Image ? m_Image->color : Color::white; }

void UIMarkViewBase::SetIconColor(Color value) {
    if (m_Image) m_Image->color = value;
}

void UIMarkViewBase::SetIconSprite(Sprite* pic) {
    if (m_Image) m_Image->sprite = pic;
}

void UIMarkViewBase::Hide(bool value) {
    // Only the alpha changes, so the object stays active and its `Update` keeps running. Without a
    // canvas group the mark cannot be hidden and `Hidden` reports false.
    if (m_CanvasGroup) m_CanvasGroup->alpha = value ? 0.0f : 1.0f;
}

bool UIMarkViewBase::Hidden() const { return m_CanvasGroup && m_CanvasGroup->alpha == 0.0f; }

RectTransform* UIMarkViewBase::Rect() {
    if (!m_Rect) m_Rect = GetComponent<RectTransform>();
    return m_Rect.Get();
}

void UIMarkViewBase::Describe(TypeBuilder<UIMarkViewBase>& t) {
    t.Field("m_Image", &UIMarkViewBase::m_Image);
    t.Field("m_CanvasGroup", &UIMarkViewBase::m_CanvasGroup);
}

void UIMarkView::Start() { startTime = Time::unscaledTime(); }

void UIMarkView::Update() {
    const auto& keys = m_Curve.keys();
    float at = Time::unscaledTime() - startTime;
    // The check keeps an empty or zero-length curve away from `fmod`, which gives NaN for a zero
    // divisor. With the default one-second curve, 2.5 s becomes 0.5, the peak, which is full
    // `m_ColorB`.
    if (!keys.empty() && keys.back().time > 0) at = std::fmod(at, keys.back().time);
    SetIconColor(Color::Lerp(m_ColorA, m_ColorB, m_Curve.Evaluate(at)));
}

void UIMarkView::UpdateDistanceLabel(float dist) {
    // A far or broken distance shows as the largest whole number rather than overflowing.
    constexpr float largest = 2147483520.0f;
    // NaN fails the comparison too and takes the largest value. 12.9 becomes 12.
    const int metres = dist < largest ? static_cast<int>(dist) : static_cast<int>(largest);
    // Spares rebuilding the text each frame. The initial -1 lets a first distance of 0 through.
    if (metres == lastDistance) return;
    lastDistance = metres;
    if (!m_DistanceLabel) return;
    m_DistanceLabel->text = std::to_string(metres);
    m_DistanceLabel->text += " M";
}

void UIMarkView::Describe(TypeBuilder<UIMarkView>& t) {
    t.Field("m_DistanceLabel", &UIMarkView::m_DistanceLabel);
    t.Field("m_ColorA", &UIMarkView::m_ColorA);
    t.Field("m_ColorB", &UIMarkView::m_ColorB);
}

}  // namespace Game::UI

ENGINE_TYPE(Game::UI::UIMarkViewBase, engine::Behaviour)
ENGINE_TYPE(Game::UI::UIMarkView, Game::UI::UIMarkViewBase)
