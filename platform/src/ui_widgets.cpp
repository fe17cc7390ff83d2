// Rect transforms, canvases and the widgets.
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PersistentCall::Describe(TypeBuilder<PersistentCall>& t) {
    t.Field("target", &PersistentCall::target);
    t.Field("method", &PersistentCall::method);
}

// ---- RectTransform ----

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    t.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    t.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    t.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    t.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
}
ENGINE_TYPE(RectTransform, Component)

RectTransform* RectTransform::parentRect() const {
    // Looks at the direct parent alone. A parent without a RectTransform yields null even when one
    // exists higher up, and ParentCanvasRect then falls back to the screen size.
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

// Together with canvasRect this climbs parent by parent until it meets an object with a Canvas,
// whose size is in canvas units, or runs out of RectTransforms, where the screen size in pixels
// serves as the root.
Rect RectTransform::ParentCanvasRect() const {
    if (gameObject()->GetComponent<Canvas>()) {
        const Canvas* own = gameObject()->GetComponent<Canvas>();
        return {0, 0, own->size().x, own->size().y};
    }
    if (const RectTransform* p = parentRect()) return p->canvasRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect RectTransform::canvasRect() const {
    // A canvas covers the whole screen whatever its own values say.
    const Rect parent = ParentCanvasRect();
    if (gameObject()->GetComponent<Canvas>()) return parent;
    // The anchors span a box inside the parent; sizeDelta is added to that box's size, and the
    // pivot decides which point of it the anchored position is measured from. Full stretch in an
    // 800 by 600 parent with a delta of (-20, -20), a centred pivot and no offset gives 780 by 580
    // around (400, 300), so a corner at (10, 10).
    const Vector2 lo{parent.x + parent.width * minAnchor.x, parent.y + parent.height * minAnchor.y};
    const Vector2 hi{parent.x + parent.width * maxAnchor.x, parent.y + parent.height * maxAnchor.y};
    const Vector2 size = (hi - lo) + delta;
    const Vector2 reference = lo + Vector2((hi.x - lo.x) * pivotPoint.x, (hi.y - lo.y) * pivotPoint.y);
    const Vector2 at = reference + anchored;
    return {at.x - size.x * pivotPoint.x, at.y - size.y * pivotPoint.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    const Rect r = canvasRect();
    return {-r.width * pivotPoint.x, -r.height * pivotPoint.y, r.width, r.height};
}

Rect RectTransform::screenRect() const {
    const Canvas* c = canvas();
    const float scale = c ? c->scaleFactor() : 1.0f;
    const Rect r = canvasRect();
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

Vector2 RectTransform::position() const {
    const Rect r = screenRect();
    return {r.x + r.width * pivotPoint.x, r.y + r.height * pivotPoint.y};
}

void RectTransform::SetPosition(Vector2 screenPoint) {
    const Canvas* c = canvas();
    const float scale = c ? c->scaleFactor() : 1.0f;
    // An anchored step moves the rectangle by the same amount in canvas units, so the pixel
    // distance is divided by the scale: 30 pixels at scale 2 become 15 units.
    anchored += (screenPoint - position()) / scale;
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
    const Rect before = screenRect();
    transform()->SetParent(parent ? parent->transform() : nullptr, worldPositionStays);
    if (!worldPositionStays) return;
    // Keep the screen rectangle: recover the offsets against the new parent's anchor box.
    const Canvas* c = canvas();
    const float scale = c ? c->scaleFactor() : 1.0f;
    const Rect now = screenRect();
    delta += Vector2(before.width - now.width, before.height - now.height) / scale;
    // Measured again because changing the size moves the lower left corner too: with a centred
    // pivot, 20 more units of width shift x by -10. Correcting the position first would leave that
    // shift in.
    const Rect sized = screenRect();
    anchored += Vector2(before.x - sized.x, before.y - sized.y) / scale;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
    const Canvas* c = rect.canvas();
    const float scale = c ? c->scaleFactor() : 1.0f;
    // Relative to the pivot and in canvas units, the same frame as rect(). Points outside the
    // rectangle are converted as well, and the result is true either way.
    localPoint = (screenPoint - rect.position()) / scale;
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    const Rect r = rect.screenRect();
    return screenPoint.x >= r.xMin() && screenPoint.x <= r.xMax() && screenPoint.y >= r.yMin() && screenPoint.y <= r.yMax();
}

// ---- Canvas ----

void Canvas::Describe(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }
ENGINE_TYPE(Canvas, Behaviour)

void Canvas::OnEnable() { EventSystem::current().AddCanvas(*this); }
void Canvas::OnDisable() { EventSystem::current().RemoveCanvas(*this); }

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    // At scale 1, one canvas unit is one screen pixel. The check also keeps zero or negative
    // resolutions out of the divisions and logarithms below.
    if (!scaler || scaler->referenceResolution.x <= 0 || scaler->referenceResolution.y <= 0) return 1;
    // Blend the width and height ratios in log space, so a 2x and a 0.5x ratio meet at 1.
    const float w = std::log2(static_cast<float>(Screen::width()) / scaler->referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / scaler->referenceResolution.y);
    const float match = Mathf::Clamp01(scaler->matchWidthOrHeight);
    // Match 0 follows the width and 1 the height. A 3840 by 1080 screen with a 1920 by 1080
    // reference has logs 1 and 0, so match 0.5 gives 2 to the power 0.5, about 1.41.
    return std::exp2(w + (h - w) * match);
}

Vector2 Canvas::size() const {
    const float scale = scaleFactor();
    return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}
ENGINE_TYPE(CanvasScaler, Component)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
ENGINE_TYPE(CanvasGroup, Component)

// ---- Graphics ----

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}
ENGINE_TYPE(Graphic, Behaviour)

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("type", &Image::type);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("preserveAspect", &Image::preserveAspect);
}
ENGINE_TYPE(Image, Graphic)

void Image::SetNativeSize() {
    RectTransform* r = rectTransform();
    if (!r || !sprite) return;
    // This equals the final size only while the anchors coincide; stretched anchors add their own
    // box to it.
    r->SetSizeDelta({sprite->rect().width, sprite->rect().height});
}

void Image::AppendDraws(UiDrawList& out, const Rect& rect, float alpha) const {
    Rect area = rect;
    if (type == ImageType::Filled) area.width *= Mathf::Clamp01(fillAmount);
    if (preserveAspect && sprite && sprite->rect().height > 0 && area.height > 0) {
        const float aspect = sprite->rect().width / sprite->rect().height;
        // Shrinks the area to the sprite's ratio and centres it: a square sprite in 200 by 100
        // becomes 100 by 100, moved right by 50.
        const float width = std::min(area.width, area.height * aspect);
        const float height = width / aspect;
        area = {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
    }
    if (area.width <= 0 || area.height <= 0) return;
    UiDrawCommand c;
    c.kind = UiDrawCommand::Quad;
    c.rect = area;
    c.clip = out.clip;
    c.color = {color.r, color.g, color.b, color.a * alpha};
    c.sprite = sprite.Get();
    c.source = gameObject();
    out.commands.push_back(std::move(c));
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
}
ENGINE_TYPE(Text, Graphic)

void Text::AppendDraws(UiDrawList& out, const Rect& rect, float alpha) const {
    if (text.empty()) return;
    UiDrawCommand c;
    c.kind = UiDrawCommand::Label;
    c.rect = rect;
    c.clip = out.clip;
    c.color = {color.r, color.g, color.b, color.a * alpha};
    c.text = text;
    const Canvas* canvas = GetComponentInParent<Canvas>();
    // The font size is scaled from canvas units to screen pixels and rounded to a whole number: 14
    // at scale 1.5 becomes 21.
    c.fontSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * (canvas ? canvas->scaleFactor() : 1.0f)));
    c.alignment = alignment;
    c.source = gameObject();
    out.commands.push_back(std::move(c));
}

// ---- Selectables ----

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
}
ENGINE_TYPE(Selectable, Behaviour)

bool Selectable::IsInteractable() const {
    if (!interactableFlag || !isActiveAndEnabled()) return false;
    // Starts at the object itself and goes up. A group that ignores its parents is still asked for
    // its own flag before the walk stops there, so groups above it have no say.
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick);
}
ENGINE_TYPE(Button, Selectable)

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    // The described setter is the silent one, so setting the property this way does not call
    // onValueChanged.
    t.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
}
ENGINE_TYPE(Toggle, Selectable)

void Toggle::SetIsOn(bool value) { Apply(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Apply(value, false); }

void Toggle::Apply(bool value, bool notify) {
    // Comes before the equality test, so the graphic is brought in line even when the value stays
    // the same.
    if (Graphic* g = graphic.Get()) g->SetEnabled(value);
    if (value == on) return;
    // Stored before the listeners run, so they read the new state, and one that sets the same
    // value again returns at the test above instead of looping.
    on = value;
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!on);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
    t.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
    t.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
    t.Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("onValueChanged", &Slider::onValueChanged);
}
ENGINE_TYPE(Slider, Selectable)

void Slider::SetMinValue(float value) {
    low = value;
    Apply(current, true);
}

void Slider::SetMaxValue(float value) {
    // The limit is stored first because Apply reads it. Apply then clamps the current value again
    // and tells the listeners if it changed: with the value at 8, lowering the maximum from 10 to
    // 5 makes it 5.
    high = value;
    Apply(current, true);
}

void Slider::SetWholeNumbers(bool value) {
    whole = value;
    Apply(current, true);
}

void Slider::SetValue(float value) { Apply(value, true); }
void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }

// An empty range counts as 0 to avoid dividing by zero. Reversed limits work too: low 10, high 0
// and current 7 give -3 / -10 = 0.3.
float Slider::normalizedValue() const { return high == low ? 0.0f : (current - low) / (high - low); }
void Slider::SetNormalizedValue(float value) { SetValue(low + (high - low) * Mathf::Clamp01(value)); }

void Slider::Apply(float value, bool notify) {
    float v = Mathf::Clamp(value, std::min(low, high), std::max(low, high));
    if (whole) v = std::round(v);
    // The fill is resized through its x anchors and keeps its y anchors. This runs before the
    // equality test, since a new limit moves the fill without changing the value: 5 in a range of
    // 0 to 10 is 0.5, but in 0 to 20 it is 0.25.
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchorMin({0, fill->anchorMin().y});
        fill->SetAnchorMax({high == low ? 0.0f : (v - low) / (high - low), fill->anchorMax().y});
    }
    if (v == current) return;
    current = v;
    if (notify) onValueChanged.Invoke(current);
}

void Slider::FollowPointer(const PointerEventData& data) {
    const RectTransform* r = GetComponent<RectTransform>();
    if (!r || !IsInteractable()) return;
    const Rect area = r->screenRect();
    if (area.width <= 0) return;
    // A pointer left or right of the slider lands on an end, as SetNormalizedValue clamps. With
    // the area at x 100 and 200 wide, pointer x 150 gives 0.25.
    SetNormalizedValue((data.position.x - area.x) / area.width);
}

void Slider::OnPointerDown(PointerEventData& data) { FollowPointer(data); }
void Slider::OnDrag(PointerEventData& data) { FollowPointer(data); }

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
}
ENGINE_TYPE(ScrollRect, Behaviour)

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* moved = content.Get();
    if (!moved) return;
    const Canvas* c = moved->canvas();
    // The drag is in screen pixels and the anchored position in canvas units, so dividing by the
    // scale keeps the content moving at the pointer's pace.
    const Vector2 step = data.delta / (c ? c->scaleFactor() : 1.0f);
    moved->SetAnchoredPosition(moved->anchoredPosition() + Vector2(horizontal ? step.x : 0, vertical ? step.y : 0));
}

}  // namespace engine
