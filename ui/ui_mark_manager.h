// On-screen marks over world targets: one static mark (the marked quest's target or the race's
// checkpoint) with its distance, and any number of dynamic marks that quest searches hang on
// people, items and vehicles. Each frame every target is projected into the game camera: inside
// the inner rect its icon sits over it, outside or behind the camera on the rect's border, on the
// line from the screen centre towards it. No mark shows while a dialog window is open.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "ui/mark_container.h"
#include "ui/mark_list_base.h"
#include "ui/ui_mark_view.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Game::UI {

class UIMarkManager : public engine::Behaviour {
public:
    // Where a far target's segment from the centre reaches when it points straight behind.
    static constexpr float BehindReach = 20;

    static UIMarkManager* Instance() { return instance.Get(); }
    static bool InstanceExist() { return instance.Get() != nullptr; }

    void Awake() override;
    // Without a dialog window of its own, the level's dialog panel is the window.
    void Start() override;
    void OnDestroy() override;
    // The static mark, the dynamic marks, then the freed slots leave the list.
    void Update() override;

    bool IsCanViewMark() const;

    engine::Transform* TargetStaticMark() const { return m_StaticMark.Target.Get(); }
    void SetTargetStaticMark(engine::Transform* target) { m_StaticMark.Target = target; }
    // Touches the view's object only when its state differs.
    void ActivateStaticMark(bool value);
    // The view's state; without a view, what was asked last.
    bool StaticMarkActive() const;

    // A new view under `m_MarkParent` with the type's look; an unknown type is logged and becomes
    // "None". Null when no view template is set.
    MarkContainer* AddDinamicMark(engine::Transform* target, std::string_view typeMark);
    // Destroys the mark's view at once; its slot leaves the list at the end of the next frame step.
    void RemoveDinamicMarks(MarkContainer* mark);

    const std::vector<std::unique_ptr<MarkContainer>>& DinamicMarks() const { return m_DinamicMarks; }
    const MarkContainer& StaticMark() const { return m_StaticMark; }

    static void Describe(engine::TypeBuilder<UIMarkManager>& t);

    engine::Ref<engine::Camera> m_Camera;
    MarkContainer m_StaticMark;
    engine::Rect m_RectView{0.1f, 0.1f, 0.8f, 0.8f};
    engine::Ref<engine::GameObject> m_DialogWindow;
    engine::Vector3 viewportPos;
    engine::Vector3 CenterViewPort{0.5f, 0.5f, 0};
    engine::Ref<MarkListBase> m_MarksData;
    engine::Ref<engine::Transform> m_MarkParent;
    engine::Ref<UIMarkViewBase> m_UIMarkSimplePrefab;

private:
    void UpdateStaticMark();
    void UpdateDinamicMarks();
    float Distance(const MarkContainer& mark) const;
    void Place(const MarkContainer& mark);
    // The crossing of the segment from the centre to `far` with the first edge of the inner rect
    // (right, left, top, bottom); (0, 0) when none.
    engine::Vector2 BorderPoint(engine::Vector2 far) const;
    engine::Camera* ViewCamera() const;

    std::vector<std::unique_ptr<MarkContainer>> m_DinamicMarks;
    bool staticMarkActive = false;

    static inline SceneSingleton<UIMarkManager> instance{"UIMarkManager", SingletonWins::Last};
};

}  // namespace Game::UI
