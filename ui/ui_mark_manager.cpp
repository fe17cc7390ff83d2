/*
 * Keeps marks placed over their world targets. Quest code adds a dynamic mark and gets a pointer
 * to it, while the single static mark is retargeted and switched on or off. Each `Update` first
 * decides whether a mark may show, by dialog, target and distance, then `Place` projects its
 * target and moves the view, using `BorderPoint` and `Crossing` for targets off the inner rect.
 * Removal only empties a slot in `m_DinamicMarks`; the end of `Update` compacts the list, so its
 * readers must expect null entries.
 */
#include "ui/ui_mark_manager.h"

#include "hero/player_interactions_manager.h"
#include "quests/dialog_manager.h"
#include "ui/selective_string_tags_container.h"

#include <algorithm>
#include <string>

using namespace engine;
using Game::Character::PlayerInteractionsManager;

namespace Game::UI {

namespace {
// The type every unknown mark type falls back to.
constexpr std::string_view FallbackMarkType = SelectiveStringTagsContainer::MarkType[0];

// Where segments a→b and c→d cross in the screen plane, if they do.
bool Crossing(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& at) {
    // Solves a + r·t = c + s·u with cross products; both t and u must lie in 0..1 for the point to
    // be on both segments. From (0.5, 0.5) to (1.3, 0.9) against the edge (0.9, 0.1)→(0.9, 0.9):
    // den = 0.64, t = 0.32 / 0.64 = 0.5, u = 0.48 / 0.64 = 0.75, so they cross at (0.9, 0.7).
    const Vector2 r = b - a;
    const Vector2 s = d - c;
    const float den = s.y * r.x - s.x * r.y;
    // Zero means the segments are parallel or one has no length. Leaving here also avoids the
    // division by zero; `at` stays untouched.
    if (den == 0) return false;
    const Vector2 ca = c - a;
    const float t = (s.y * ca.x - s.x * ca.y) / den;
    const float u = (ca.x * r.y - ca.y * r.x) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    at = a + r * t;
    return true;
}
}  // namespace

void UIMarkManager::Awake() { instance.Register(this); }

void UIMarkManager::Start() {
    // A window that is already set wins over the dialog manager's panel.
    if (m_DialogWindow) return;
    const auto* dialogs = Game::DialogSystem::DialogManager::TryInstance();
    if (dialogs && dialogs->DialogPanel) m_DialogWindow = dialogs->DialogPanel->gameObject();
}

void UIMarkManager::OnDestroy() {
    instance.Clear(this);
    // Entries may be null when a mark was removed after the last `Update`. The views are freed
    // here explicitly, before their containers go.
    for (auto& mark : m_DinamicMarks) {
        if (mark) mark->FreeResources();
    }
    m_DinamicMarks.clear();
}

// With no window known, marks may always show.
bool UIMarkManager::IsCanViewMark() const { return !m_DialogWindow || !m_DialogWindow->activeInHierarchy(); }

void UIMarkManager::ActivateStaticMark(bool value) {
    // Remembered even without a view, so that `StaticMarkActive` can still answer.
    staticMarkActive = value;
    UIMarkViewBase* view = m_StaticMark.mark.Get();
    if (view && view->gameObject()->activeSelf() != value) view->gameObject()->SetActive(value);
}

bool UIMarkManager::StaticMarkActive() const {
    const UIMarkViewBase* view = m_StaticMark.mark.Get();
    return view ? view->gameObject()->activeSelf() : staticMarkActive;
}

MarkContainer* UIMarkManager::AddDinamicMark(Transform* target, std::string_view typeMark) {
    if (!m_UIMarkSimplePrefab) {
        Debug::LogError("UIMarkManager: no mark view template", this);
        return nullptr;
    }
    // These defaults stay in use when there is no mark list, or when the list lacks even the
    // fallback type.
    MarkDetails details;
    if (const MarkListBase* list = m_MarksData.Get()) {
        int index = list->GetIndexByType(typeMark);
        if (index < 0) {
            Debug::LogWarning("UIMarkManager: unknown mark type \"" + std::string(typeMark) + "\", shown as \"None\"", this);
            index = list->GetIndexByType(FallbackMarkType);
        }
        if (index >= 0) details = (*list)[index];
    }
    UIMarkViewBase* view = Instantiate(m_UIMarkSimplePrefab.Get(), m_MarkParent.Get());
    // The containers are held by pointer, so the address returned stays valid while the vector
    // grows. It ends with `RemoveDinamicMarks` or with the manager.
    m_DinamicMarks.push_back(std::make_unique<MarkContainer>(view, target, details));
    return m_DinamicMarks.back().get();
}

void UIMarkManager::RemoveDinamicMarks(MarkContainer* mark) {
    for (auto& held : m_DinamicMarks) {
        // The null check also makes a call with a null mark match nothing. An unknown mark is
        // ignored too.
        if (held && held.get() == mark) {
            held->FreeResources();
            // Emptied rather than erased, so the other entries keep their places until `Update`
            // compacts the list. The caller's pointer is dead from here on.
            held.reset();
            return;
        }
    }
}

void UIMarkManager::Update() {
    UpdateStaticMark();
    UpdateDinamicMarks();
    // Runs after both passes, when no loop over the list is in progress.
    std::erase(m_DinamicMarks, nullptr);
}

void UIMarkManager::UpdateStaticMark() {
    UIMarkViewBase* view = m_StaticMark.mark.Get();
    if (!view) return;
    if (!IsCanViewMark()) {
        view->Hide(true);
        return;
    }
    const float distance = Distance(m_StaticMark);
    // A minimum of 0 or less turns the near limit off. With 5, the mark is hidden at 4.9 and shown
    // at 5.
    if (distance < m_StaticMark.MinDistanceView && m_StaticMark.MinDistanceView > 0) {
        view->Hide(true);
        return;
    }
    view->Hide(false);
    Place(m_StaticMark);
    // Only the labelled view has a distance text; a plain base view is placed without one.
    if (auto* labelled = dynamic_cast<UIMarkView*>(view)) labelled->UpdateDistanceLabel(distance);
}

void UIMarkManager::UpdateDinamicMarks() {
    const bool canView = IsCanViewMark();
    for (const auto& slot : m_DinamicMarks) {
        if (!slot) continue;
        MarkContainer& mark = *slot;
        UIMarkViewBase* view = mark.mark.Get();
        if (!view) continue;
        const Transform* target = mark.Target.Get();
        // Target state is checked before distance, because `Distance` answers 0 for a missing
        // target and would not tell it from a near one.
        if (!canView || !target || !target->gameObject()->activeInHierarchy()) {
            view->Hide(true);
            continue;
        }
        const bool shown = mark.MinDistanceView <= 0 || Distance(mark) >= mark.MinDistanceView;
        view->Hide(!shown);
        if (shown) Place(mark);
    }
}

float UIMarkManager::Distance(const MarkContainer& mark) const {
    const Transform* target = mark.Target.Get();
    if (!target) return 0;
    // Measured from the player when there is one, otherwise from a point on the camera's centre
    // line.
    if (const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance()) {
        return Vector3::Distance(interactions->GetPlayerPosition(), target->position());
    }
    const Camera* camera = ViewCamera();
    if (!camera) return 0;
    return Vector3::Distance(camera->ViewportToWorldPoint({0.5f, 0.5f, 0.5f}), target->position());
}

void UIMarkManager::Place(const MarkContainer& mark) {
    const Transform* target = mark.Target.Get();
    const Camera* camera = ViewCamera();
    UIMarkViewBase* view = mark.mark.Get();
    if (!target || !camera || !view || !view->Rect()) return;
    // The offset is added in world space before projecting, so the icon's lift on screen shrinks
    // as the target gets farther away.
    viewportPos = camera->WorldToViewportPoint(target->position() + mark.offset);
    const Vector3 v = viewportPos;
    const bool inside = v.x >= m_RectView.xMin() && v.x <= m_RectView.xMax() && v.y >= m_RectView.yMin() && v.y <= m_RectView.yMax();
    Vector2 at{v.x, v.y};
    // A negative z means the target is behind the camera. Its x and y may still fall inside the
    // rect, so the depth has to be tested as well.
    if (!inside || v.z < 0) {
        Vector2 far{v.x, v.y};
        if (v.z < 0) {
            // Mirrored through the centre: a target behind the hero shows on the opposite border.
            const Vector3 w = camera->WorldToViewportPoint(target->position());
            const Vector3 away = (CenterViewPort - Vector3{w.x, w.y, 0}).normalized();
            // The reach must carry the segment past the border, or `BorderPoint` would find no
            // crossing. For w at (0.7, 0.5) the direction is (-1, 0) and the end (-19.5, 0.5),
            // which puts the mark on the left edge.
            const Vector3 p = CenterViewPort + away * BehindReach;
            far = {p.x, p.y};
        }
        at = BorderPoint(far);
    }
    const Vector3 screen = camera->ViewportToScreenPoint({at.x, at.y, 0});
    view->Rect()->SetPosition({screen.x, screen.y});
}

Vector2 UIMarkManager::BorderPoint(Vector2 far) const {
    const Vector2 centre{CenterViewPort.x, CenterViewPort.y};
    const Rect& r = m_RectView;
    const Vector2 edges[4][2] = {
        {{r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}},
        {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}},
        {{r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}},
        {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}},
    };
    Vector2 at;
    for (const auto& edge : edges) {
        // From a centre inside the rect, a segment leaves through one edge. At an exact corner two
        // edges match and the earlier one is taken, with the same point.
        if (Crossing(centre, far, edge[0], edge[1], at)) return at;
    }
    return {0, 0};
}

Camera* UIMarkManager::ViewCamera() const { return m_Camera ? m_Camera.Get() : Camera::main(); }

void UIMarkManager::Describe(TypeBuilder<UIMarkManager>& t) {
    t.Field("m_Camera", &UIMarkManager::m_Camera);
    t.Field("m_StaticMark", &UIMarkManager::m_StaticMark);
    t.Field("m_DialogWindow", &UIMarkManager::m_DialogWindow);
    t.Field("CenterViewPort", &UIMarkManager::CenterViewPort);
    t.Field("m_MarksData", &UIMarkManager::m_MarksData);
    t.Field("m_MarkParent", &UIMarkManager::m_MarkParent);
    t.Field("m_UIMarkSimplePrefab", &UIMarkManager::m_UIMarkSimplePrefab);
}

}  // namespace Game::UI

ENGINE_TYPE(Game::UI::UIMarkManager, engine::Behaviour)
