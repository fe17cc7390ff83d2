// One pass over a canvas in drawing order, with the groups' alpha and gates and the scroll
// views' clipping carried down. Layout groups place their children before they are visited.
#pragma once

#include "platform/ui.h"

namespace engine::detail {

struct UiVisit {
    GameObject& object;
    const Rect& screenRect;
    float alpha;
    bool blocksRaycasts;
    const Rect& clip;
};

template <class F>
void WalkUi(GameObject& object, float alpha, bool blocks, Rect clip, F& visit) {
    if (!object.activeInHierarchy()) return;
    const RectTransform* r = object.GetComponent<RectTransform>();
    if (!r && !object.GetComponent<Canvas>()) return;
    if (const CanvasGroup* g = object.GetComponent<CanvasGroup>()) {
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    }
    if (auto* layout = object.GetComponent<LayoutGroup>(); layout && layout->enabled()) layout->Arrange();
    const Rect screen = r ? r->screenRect() : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    visit(UiVisit{object, screen, alpha, blocks, clip});
    if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->enabled()) {
        const float x0 = std::max(clip.xMin(), screen.xMin()), y0 = std::max(clip.yMin(), screen.yMin());
        const float x1 = std::min(clip.xMax(), screen.xMax()), y1 = std::min(clip.yMax(), screen.yMax());
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) WalkUi(*t->GetChild(i)->gameObject(), alpha, blocks, clip, visit);
}

}  // namespace engine::detail
