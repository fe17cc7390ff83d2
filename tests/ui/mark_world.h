// A mark manager on a canvas with a camera at the origin looking along +z, a mark list of
// "None" (green, never hides), "Kill" (red, hides nearer than 3 m) and "Pickup", and a labelled
// static view.
#pragma once

#include "platform/engine.h"
#include "platform/engine_test_support.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "ui/mark_list_base.h"
#include "ui/ui_mark_manager.h"
#include "ui/ui_mark_view.h"

#include <string>

namespace mark_test {

using namespace engine;
using Game::UI::MarkContainer;
using Game::UI::MarkDetails;
using Game::UI::MarkListBase;
using Game::UI::UIMarkManager;
using Game::UI::UIMarkView;
using Game::UI::UIMarkViewBase;

// "Pickup" uses this green too, so color tells "Kill" from the other two but not those two apart.
inline const Color NoneColor{0, 1, 0, 1};
inline const Color KillColor{1, 0, 0, 1};

// Works for view types with m_Image and m_CanvasGroup members. Both are assigned by hand after the
// view is added, so the view must not need them at the moment it is attached.
template <class View>
View* MakeView(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<RectTransform>()->SetSizeDelta({40, 40});
    View* view = object->AddComponent<View>();
    view->m_Image = object->AddComponent<Image>();
    view->m_CanvasGroup = object->AddComponent<CanvasGroup>();
    return view;
}

// The scene is built in the constructor, after the engine base and before SetUp of a derived
// fixture, which can therefore use all four pointers.
class MarkWorld : public engine::testing::EngineTest {
protected:
    MarkWorld() {
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();

        GameObject* listObject = GameObject::Create("Marks");
        list = listObject->AddComponent<MarkListBase>();
        // The last value of each entry is the hide distance: 3 for "Kill", and 0 for the others,
        // which no distance can fall below.
        list->m_Details.push_back(MarkDetails{"None", nullptr, NoneColor, {1, 1, 1}, {}, 0});
        list->m_Details.push_back(MarkDetails{"Kill", nullptr, KillColor, {2, 2, 2}, {0, 1}, 3});
        list->m_Details.push_back(MarkDetails{"Pickup", nullptr, NoneColor, {1, 1, 1}, {}, 0});

        GameObject* managerObject = GameObject::Create("MarkManager", canvas->transform());
        managerObject->AddComponent<RectTransform>();
        // The manager's object stays off while its camera, list, prefab and static mark are
        // assigned. Switching it on earlier would let the manager start with some of them null.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<UIMarkManager>();
        manager->m_Camera = camera;
        manager->m_MarksData = list;
        manager->m_MarkParent = managerObject->transform();
        // The prefab hangs under its own object outside the canvas, so it is not mistaken for a
        // live view among the manager's children.
        manager->m_UIMarkSimplePrefab = MakeView<UIMarkViewBase>("SimpleView", GameObject::Create("Templates")->transform());
        staticView = MakeView<UIMarkView>("StaticView", managerObject->transform());
        GameObject* label = GameObject::Create("Distance", staticView->transform());
        label->AddComponent<RectTransform>();
        staticView->m_DistanceLabel = label->AddComponent<Text>();
        manager->m_StaticMark.mark = staticView;
        managerObject->SetActive(true);
        // One frame passes here, so a test begins with a manager that has already been updated
        // once.
        Step();
    }

    Transform* MakeTarget(Vector3 position, const std::string& name = "Target") {
        GameObject* target = GameObject::Create(name);
        target->transform()->SetPosition(position);
        return target->transform();
    }

    // Where the view stands, in the camera's viewport.
    Vector2 ViewportOf(UIMarkViewBase* view) const {
        // The rect's position is taken as a screen point and its depth is dropped. The result runs
        // from 0 to 1 on both axes, so the middle of the screen gives 0.5, 0.5.
        const Vector2 screen = view->Rect()->position();
        const Vector3 v = camera->ScreenToViewportPoint({screen.x, screen.y, 0});
        return {v.x, v.y};
    }

    // Plain pointers to objects of the scene; the fixture deletes none of them.
    Camera* camera = nullptr;
    MarkListBase* list = nullptr;
    UIMarkManager* manager = nullptr;
    UIMarkView* staticView = nullptr;
};

}  // namespace mark_test
