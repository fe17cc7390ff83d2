// The event system: ray casts through the canvases and pointer dispatch at the frame's start.
#include "platform/ui.h"

#include "platform/input.h"
#include "platform/src/ui_walk.h"

#include <algorithm>

namespace engine {

namespace {

// The search begins at the parent, so the canvas does not find itself.
bool IsRootCanvas(const Canvas& canvas) {
    const Transform* parent = canvas.transform()->parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

// Edges count as inside, so a point on a shared border hits both rectangles.
bool Inside(const Rect& r, Vector2 p) { return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax(); }

Rect WholeScreen() { return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime(runtime) {
    // The callback holds a bare pointer to this object, so it must not run after the event system
    // is gone.
    runtime.System<InputSystem>().SetFrameDispatch([this] { Dispatch(); });
    // Process reuses this list for its ray casts, so up to 32 hits need no allocation.
    hits.reserve(32);
}

EventSystem& EventSystem::current() { return Runtime::Current().System<EventSystem>(); }

void EventSystem::AddCanvas(Canvas& canvas) {
    canvasList.push_back(&canvas);
    canvasesSorted = false;
}

void EventSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvasList, &canvas); }

// In place and stable: a canvas switched back on in play (a hero's HUD) goes back among the
// others without a sort buffer, so the frame allocates nothing.
void EventSystem::SortCanvases() {
    if (canvasesSorted) return;
    for (auto it = canvasList.begin(); it != canvasList.end(); ++it) {
        // Everything before `it` is sorted already. Orders 0, 5, 2 put the 2 in front of the 5,
        // while an equal order goes after its equals and so keeps its turn.
        const auto after = std::upper_bound(canvasList.begin(), it, *it, [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        std::rotate(after, it, it + 1);
    }
    canvasesSorted = true;
}

// The result is the live list, so canvases must not be added or removed while a caller loops over
// it.
const std::vector<Canvas*>& EventSystem::canvases() {
    // Sorting orders can be edited at any time; the list is short.
    canvasesSorted = std::is_sorted(canvasList.begin(), canvasList.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    SortCanvases();
    return canvasList;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    results.clear();
    const auto& list = canvases();
    // Canvases drawn last are on top: cast them first, and within one, the last drawn first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!IsRootCanvas(**it)) continue;
        const std::size_t first = results.size();
        auto visit = [&](const detail::UiVisit& v) {
            // The clip test drops the part of an element that lies outside its clip area, even
            // where its own rectangle holds the pointer.
            if (!v.blocksRaycasts || !Inside(v.screenRect, data.position) || !Inside(v.clip, data.position)) return;
            const Graphic* g = v.object.GetComponent<Graphic>();
            if (g && g->isActiveAndEnabled() && g->raycastTarget) results.push_back({&v.object, 0});
        };
        detail::WalkUi(*(*it)->gameObject(), 1.0f, true, WholeScreen(), visit);
        // Reverses just this canvas's hits. If A draws a1, a2 and B above it draws b1, b2, the
        // result is b2, b1, a2, a1, with depth 0 on top.
        std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
    }
    for (std::size_t i = 0; i < results.size(); ++i) results[i].depth = static_cast<int>(i);
}

// The reference points into the vector, and adding a pointer can move the others, so use it before
// the next call.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (auto& p : pointers) {
        if (p.data.pointerId == id) return p;
    }
    Pointer fresh;
    fresh.data.pointerId = id;
    pointers.push_back(fresh);
    return pointers.back();
}

void EventSystem::Dispatch() {
    // Leftover pointers still need a pass after the last canvas goes, so that a held press is
    // released.
    if (canvasList.empty() && pointers.empty()) return;
    InputSystem& input = runtime.System<InputSystem>();
    for (auto& p : pointers) p.seen = false;
    if (!Application::isMobilePlatform()) {
        Pointer& mouse = PointerFor(-1);
        mouse.seen = true;
        Process(mouse, input.mousePosition(), input.GetMouseButton(0));
    } else {
        for (int i = 0; i < input.touchCount(); ++i) {
            const Touch& touch = input.GetTouch(i);
            Pointer& p = PointerFor(touch.fingerId);
            p.seen = true;
            // An ended or canceled touch gets one more pass as not down, which sends its release
            // events; once it is no longer listed, the pointer is erased below.
            Process(p, touch.position, touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled);
        }
    }
    // A pointer that vanished (device switch) lets go where it was.
    for (auto& p : pointers) {
        if (!p.seen && p.down) Process(p, p.data.position, false);
    }
    std::erase_if(pointers, [](const Pointer& p) { return !p.seen; });
}

// Takes one pointer through a frame: ray cast, hover changes, then press, drag or release, chosen
// by comparing `down` with the state kept from the previous call.
void EventSystem::Process(Pointer& pointer, Vector2 position, bool down) {
    PointerEventData& data = pointer.data;
    // Must be taken before the old position is overwritten.
    data.delta = position - data.position;
    data.position = position;
    RaycastAll(data, hits);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();

    GameObject* enter = GetEventHandler<IPointerEnterHandler>(top);
    // Compares handlers and not top hits, so moving between elements that share one handler sends
    // no exit or enter. The exit goes out while pointerEnter still names the old object.
    if (enter != data.pointerEnter.Get()) {
        if (GameObject* left = data.pointerEnter.Get()) Execute(left, data, &IPointerExitHandler::OnPointerExit);
        data.pointerEnter = enter;
        if (enter) Execute(enter, data, &IPointerEnterHandler::OnPointerEnter);
    }

    if (down && !pointer.down) {
        data.pressPosition = position;
        data.dragging = false;
        GameObject* pressed = GetEventHandler<IPointerDownHandler>(top);
        if (pressed) Execute(pressed, data, &IPointerDownHandler::OnPointerDown);
        // Kept apart from pointerPress, because the objects that handle the press and the click
        // can differ.
        pointer.clickTarget = GetEventHandler<IPointerClickHandler>(top);
        data.pointerPress = pressed ? pressed : pointer.clickTarget.Get();
        data.pointerDrag = GetEventHandler<IDragHandler>(top);
        // A press that finds neither a down nor a click handler clears the selection.
        selected = data.pointerPress;
    } else if (down && pointer.down) {
        // The drag target was fixed at the press, so it keeps receiving events after the pointer
        // leaves it.
        GameObject* dragged = data.pointerDrag.Get();
        // Small movements stay a click. Once the distance from the press point reaches the
        // threshold, OnBeginDrag is sent, and OnDrag can follow in the same frame.
        if (dragged && !data.dragging && Vector2::Distance(position, data.pressPosition) >= pixelDragThreshold) {
            data.dragging = true;
            Execute(dragged, data, &IBeginDragHandler::OnBeginDrag);
        }
        if (dragged && data.dragging && data.delta != Vector2::zero) Execute(dragged, data, &IDragHandler::OnDrag);
    } else if (!down && pointer.down) {
        if (GameObject* pressed = data.pointerPress.Get()) Execute(pressed, data, &IPointerUpHandler::OnPointerUp);
        // A press that turned into a drag is no click.
        GameObject* clicked = pointer.clickTarget.Get();
        // The release must find the same click handler as the press did, so sliding off before
        // letting go cancels the click.
        if (clicked && !data.dragging && GetEventHandler<IPointerClickHandler>(top) == clicked) {
            ++data.clickCount;
            Execute(clicked, data, &IPointerClickHandler::OnPointerClick);
        }
        if (data.dragging) {
            if (GameObject* dragged = data.pointerDrag.Get()) Execute(dragged, data, &IEndDragHandler::OnEndDrag);
        }
        // Cleared after the up, click and end-drag calls, whose handlers can still read these
        // fields.
        data.dragging = false;
        data.pointerPress = nullptr;
        data.pointerDrag = nullptr;
        pointer.clickTarget = nullptr;
    }
    // Stored last, since the branches above need the previous state.
    pointer.down = down;
}

void CollectUiDraws(UiDrawList& out) {
    // Cleared first, so without an event system the list comes back empty.
    out.commands.clear();
    EventSystem* events = Runtime::Current().FindSystem<EventSystem>();
    if (!events) return;
    // Goes up in sorting order, so higher canvases are added later and end up on top; RaycastAll
    // runs the other way.
    for (Canvas* canvas : events->canvases()) {
        if (!IsRootCanvas(*canvas)) continue;
        auto visit = [&](const detail::UiVisit& v) {
            // Set before the graphics append their draws, so that they find their own object's
            // clip in the list.
            out.clip = v.clip;
            // Goes through the components one by one, so an object with several graphics draws
            // each enabled one.
            for (int i = 0; i < v.object.componentCount(); ++i) {
                auto* g = dynamic_cast<Graphic*>(v.object.GetComponentAt(i));
                if (g && g->enabled()) g->AppendDraws(out, v.screenRect, v.alpha);
            }
        };
        detail::WalkUi(*canvas->gameObject(), 1.0f, true, WholeScreen(), visit);
    }
}

}  // namespace engine
