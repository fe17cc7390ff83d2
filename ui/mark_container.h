// One mark on screen: its view, the world transform it follows and how it shows.
#pragma once

#include "platform/engine.h"
#include "ui/mark_details.h"
#include "ui/ui_mark_view.h"

namespace Game::UI {

class MarkContainer {
public:
    MarkContainer() = default;
    MarkContainer(UIMarkViewBase* view, engine::Transform* target, const MarkDetails& details);

    void SetupMark(const MarkDetails& details);
    // Drops the target and destroys the view's object.
    void FreeResources();

    static void Describe(engine::TypeBuilder<MarkContainer>& t);

    engine::Ref<UIMarkViewBase> mark;
    // May be absent at first and set later.
    engine::Ref<engine::Transform> Target;
    float MinDistanceView = 3;
    engine::Vector3 offset;
};

}  // namespace Game::UI
