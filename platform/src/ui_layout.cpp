// Layout groups: they set their children's anchors and offsets from the top left.
#include "platform/ui.h"

#include <algorithm>

namespace engine {

void RectOffset::Describe(TypeBuilder<RectOffset>& t) {
    t.Field("left", &RectOffset::left);
    t.Field("right", &RectOffset::right);
    t.Field("top", &RectOffset::top);
    t.Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) { t.Field("padding", &LayoutGroup::padding); }
ENGINE_TYPE(LayoutGroup, Behaviour)

namespace {

// Pins a child's top-left corner at `offset` from its parent's top left, keeping its size.
void PlaceTopLeft(RectTransform& child, Vector2 offset, Vector2 size) {
    // Both anchors on one point make the anchor box empty, so the size delta is the child's whole
    // size and the anchored position is measured from the parent's top left corner.
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    child.SetSizeDelta(size);
    const Vector2 pivot = child.pivot();
    // The anchored position places the pivot, and y grows upward, hence the minus signs. Offset
    // (10, 20), size (100, 40) and a centred pivot give (60, -40), which puts the left edge at 10
    // and the top edge 20 below the parent's top.
    child.SetAnchoredPosition({offset.x + size.x * pivot.x, -offset.y - size.y * (1 - pivot.y)});
}

// The index counts placed children, so an inactive child or one without a RectTransform leaves no
// gap in a row or grid.
template <class F>
void ForEachActiveChild(const Transform& parent, F&& place) {
    int index = 0;
    for (int i = 0; i < parent.childCount(); ++i) {
        GameObject* child = parent.GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        if (auto* r = child->GetComponent<RectTransform>()) place(*r, index++);
    }
}

}  // namespace

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& t) {
    t.Field("spacing", &HorizontalLayoutGroup::spacing);
}
ENGINE_TYPE(HorizontalLayoutGroup, LayoutGroup)

void HorizontalLayoutGroup::Arrange() {
    float x = static_cast<float>(padding.left);
    ForEachActiveChild(*transform(), [&](RectTransform& child, int) {
        // The size must be read before PlaceTopLeft collapses the anchors, because a stretched
        // child's width comes from them. After the first pass the size is held in sizeDelta.
        const Vector2 size = child.rect().width > 0 ? Vector2(child.rect().width, child.rect().height) : child.sizeDelta();
        PlaceTopLeft(child, {x, static_cast<float>(padding.top)}, size);
        x += size.x + spacing;
    });
}

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& t) {
    t.Field("spacing", &VerticalLayoutGroup::spacing);
}
ENGINE_TYPE(VerticalLayoutGroup, LayoutGroup)

void VerticalLayoutGroup::Arrange() {
    float y = static_cast<float>(padding.top);
    ForEachActiveChild(*transform(), [&](RectTransform& child, int) {
        const Vector2 size = child.rect().width > 0 ? Vector2(child.rect().width, child.rect().height) : child.sizeDelta();
        PlaceTopLeft(child, {static_cast<float>(padding.left), y}, size);
        y += size.y + spacing;
    });
}

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
}
ENGINE_TYPE(GridLayoutGroup, LayoutGroup)

void GridLayoutGroup::Arrange() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const float inner = own->rect().width - static_cast<float>(padding.left + padding.right);
    // n columns need n cells but n - 1 gaps, so one extra gap is added before dividing: inner 320,
    // cells of 100 and spacing 10 give 330 / 110 = 3. The minimum of 1 keeps the modulo and
    // division below off zero when the group is too narrow.
    const int columns = std::max(1, static_cast<int>((inner + spacing.x) / (cellSize.x + spacing.x)));
    ForEachActiveChild(*transform(), [&](RectTransform& child, int index) {
        const int column = index % columns;
        const int row = index / columns;
        PlaceTopLeft(child, {static_cast<float>(padding.left) + static_cast<float>(column) * (cellSize.x + spacing.x),
                             static_cast<float>(padding.top) + static_cast<float>(row) * (cellSize.y + spacing.y)}, cellSize);
    });
}

void AspectRatioFitter::Describe(TypeBuilder<AspectRatioFitter>& t) { t.Field("aspectRatio", &AspectRatioFitter::aspectRatio); }
ENGINE_TYPE(AspectRatioFitter, LayoutGroup)

void AspectRatioFitter::Arrange() {
    RectTransform* own = GetComponent<RectTransform>();
    const RectTransform* parent = own ? own->parentRect() : nullptr;
    if (!own || !parent || aspectRatio <= 0) return;
    const Rect area = parent->rect();
    // Takes the widest box of that ratio that fits: in a 400 by 200 parent, ratio 1.5 gives
    // min(400, 300) = 300 by 200.
    const float width = std::min(area.width, area.height * aspectRatio);
    own->SetAnchorMin({0.5f, 0.5f});
    own->SetAnchorMax({0.5f, 0.5f});
    own->SetSizeDelta({width, width / aspectRatio});
}

}  // namespace engine
