/*
 * Binds a view to the target it marks and copies look and placement from a MarkDetails. The
 * constructor goes through SetupMark, which can also restyle an existing mark.
 */
#include "ui/mark_container.h"

using namespace engine;

namespace Game::UI {

MarkContainer::MarkContainer(UIMarkViewBase* view, Transform* target, const MarkDetails& details) : mark(view), Target(target) {
    SetupMark(details);
}

void MarkContainer::SetupMark(const MarkDetails& details) {
    if (UIMarkViewBase* view = mark.Get()) {
        view->SetIconSprite(details.icon.Get());
        view->SetIconColor(details.color);
        view->transform()->SetLocalScale(details.scale);
    }
    // Taken even when there is no view to style.
    MinDistanceView = details.hideDistance;
    offset = {details.offset.x, details.offset.y, 0};
}

void MarkContainer::FreeResources() {
    Target = nullptr;
    // Destroys the view's whole object, not just the component; clearing the reference afterwards
    // makes a second call harmless.
    if (UIMarkViewBase* view = mark.Get()) Destroy(view->gameObject());
    mark = nullptr;
}

void MarkContainer::Describe(TypeBuilder<MarkContainer>& t) {
    t.Field("mark", &MarkContainer::mark);
    t.Field("MinDistanceView", &MarkContainer::MinDistanceView);
    t.Field("offset", &MarkContainer::offset);
}

}  // namespace Game::UI

ENGINE_TYPE(Game::UI::MarkContainer, void)
