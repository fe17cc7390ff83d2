// Retained UI widgets over the scene: canvases, rect transforms, images, texts, buttons,
// sliders, toggles, scroll views, canvas groups, layout groups, and pointer events dispatched by
// the event system's ray cast, topmost widget first.
//
// Placement is in canvas units with (0, 0) at the bottom left; a canvas unit is `scaleFactor`
// screen pixels. Later siblings draw over earlier ones, canvases in `sortingOrder`. Inactive
// objects and disabled widgets neither draw nor receive events.
//
// Pointer events are dispatched at the frame's start, before any Update, so a virtual button
// pressed by a widget is seen by that frame's readers. The mouse is pointer -1; a touch's
// pointer id is its finger id.
//
// Nothing here draws: `CollectUiDraws` lists what a frame shows, for the window's renderer and
// for tests.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/render.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class RectTransform;
class Canvas;

// ---- Events with persistent calls from content ----

// A call stored in content: `method` sent to `target` by name.
struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
    static void Describe(TypeBuilder<PersistentCall>& t);
};

// A widget's event: persistent calls from content, then listeners added in code.
template <class... Args>
class UiEvent {
public:
    EventToken AddListener(std::function<void(Args...)> listener) { return listeners.Subscribe(std::move(listener)); }
    void RemoveListener(EventToken token) { listeners.Unsubscribe(token); }
    void RemoveAllListeners() { listeners.Clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }

    void Invoke(Args... args) {
        for (const auto& call : persistentCalls) {
            if (GameObject* target = call.target.Get()) {
                Contain(target, [&] { target->SendMessage(call.method, ToArg(args...), SendMessageOptions::DontRequireReceiver); });
            }
        }
        listeners.Raise(args...);
    }

    std::vector<PersistentCall> persistentCalls;

private:
    static MessageArg ToArg() { return {}; }
    static MessageArg ToArg(float v) { return v; }
    static MessageArg ToArg(bool v) { return v ? 1 : 0; }
    static MessageArg ToArg(Vector2) { return {}; }

    Event<Args...> listeners;
};

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    using Calls = std::vector<PersistentCall>;
    static void Read(const Json& v, UiEvent<Args...>& out, ReferenceResolver* refs) { FieldCodec<Calls>::Read(v, out.persistentCalls, refs); }
    static void Write(const UiEvent<Args...>& v, Json& out) { FieldCodec<Calls>::Write(v.persistentCalls, out); }
    static void Copy(UiEvent<Args...>& d, const UiEvent<Args...>& s, const CloneMap& map) {
        d.persistentCalls.resize(s.persistentCalls.size());
        for (std::size_t i = 0; i < s.persistentCalls.size(); ++i) {
            FieldCodec<Ref<GameObject>>::Copy(d.persistentCalls[i].target, s.persistentCalls[i].target, map);
            d.persistentCalls[i].method = s.persistentCalls[i].method;
        }
    }
};

// ---- Placement ----

class RectTransform final : public Component {
public:
    Vector2 anchorMin() const { return minAnchor; }
    void SetAnchorMin(Vector2 value) { minAnchor = value; }
    Vector2 anchorMax() const { return maxAnchor; }
    void SetAnchorMax(Vector2 value) { maxAnchor = value; }
    Vector2 anchoredPosition() const { return anchored; }
    void SetAnchoredPosition(Vector2 value) { anchored = value; }
    Vector2 sizeDelta() const { return delta; }
    void SetSizeDelta(Vector2 value) { delta = value; }
    Vector2 pivot() const { return pivotPoint; }
    void SetPivot(Vector2 value) { pivotPoint = value; }

    // The rectangle around the pivot, in canvas units.
    Rect rect() const;
    // The rectangle in canvas units from the canvas's bottom left.
    Rect canvasRect() const;
    // The rectangle in screen pixels.
    Rect screenRect() const;
    // The pivot in screen pixels; setting it moves `anchoredPosition`.
    Vector2 position() const;
    void SetPosition(Vector2 screenPoint);

    // Keeps the anchors and offsets (false), or the placement on screen (true).
    void SetParent(RectTransform* parent, bool worldPositionStays);
    // The rect transform of the parent object, if it has one.
    RectTransform* parentRect() const;
    Canvas* canvas() const;

    static void Describe(TypeBuilder<RectTransform>& t);

private:
    Rect ParentCanvasRect() const;

    Vector2 minAnchor{0.5f, 0.5f};
    Vector2 maxAnchor{0.5f, 0.5f};
    Vector2 anchored;
    Vector2 delta{100, 100};
    Vector2 pivotPoint{0.5f, 0.5f};
};

class RectTransformUtility {
public:
    // The screen point in the rectangle's local space (pivot at 0); true when it lies inside.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

// ---- Canvases ----

// A root of widgets in screen space; its size is the screen's divided by `scaleFactor`.
class Canvas final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    int sortingOrder = 0;
    // Canvas units per screen pixel, from the CanvasScaler on the same object (1 without one).
    float scaleFactor() const;
    // The canvas's size in canvas units.
    Vector2 size() const;
    std::uint64_t enableOrder() const { return order; }

    static void Describe(TypeBuilder<Canvas>& t);

private:
    std::uint64_t order = 0;
};

// Scales a canvas with the screen against a reference resolution, matching width (0) or height (1).
class CanvasScaler final : public Component {
public:
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    static void Describe(TypeBuilder<CanvasScaler>& t);
};

// Fades and gates a subtree: alpha multiplies, interactable and blocksRaycasts combine down.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    static void Describe(TypeBuilder<CanvasGroup>& t);
};

// ---- Pointer events ----

struct PointerEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    int clickCount = 0;
    bool dragging = false;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& data) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& data) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& data) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& data) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& data) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& data) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& data) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& data) = 0; };

// ---- Widgets ----

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A drawn widget that the ray cast can hit.
class Graphic : public Behaviour {
public:
    Color color = Color::white;
    bool raycastTarget = true;
    RectTransform* rectTransform() const;
    static void Describe(TypeBuilder<Graphic>& t);
    // Appends what this widget shows at `rect` (screen pixels) with the group alpha applied.
    virtual void AppendDraws(struct UiDrawList& out, const Rect& rect, float alpha) const = 0;
};

enum class ImageType { Simple, Sliced, Filled };

class Image final : public Graphic {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    // For Filled images: the part shown, 0..1, from the left.
    float fillAmount = 1;
    bool preserveAspect = false;
    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();
    static void Describe(TypeBuilder<Image>& t);
    void AppendDraws(UiDrawList& out, const Rect& rect, float alpha) const override;
};

class Text final : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    static void Describe(TypeBuilder<Text>& t);
    void AppendDraws(UiDrawList& out, const Rect& rect, float alpha) const override;
};

// A widget the player acts on; it reacts only while interactable here and in its groups.
class Selectable : public Behaviour {
public:
    bool interactable() const { return interactableFlag; }
    void SetInteractable(bool value) { interactableFlag = value; }
    bool IsInteractable() const;
    static void Describe(TypeBuilder<Selectable>& t);

protected:
    bool interactableFlag = true;
};

class Button final : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    void OnPointerClick(PointerEventData& data) override;
    static void Describe(TypeBuilder<Button>& t);
};

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return on; }
    // Raises onValueChanged only when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    // Shown while on.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;
    void OnPointerClick(PointerEventData& data) override;
    static void Describe(TypeBuilder<Toggle>& t);

private:
    void Apply(bool value, bool notify);
    bool on = true;
};

// A horizontal slider; the value follows the pointer across its rect.
class Slider final : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float minValue() const { return low; }
    void SetMinValue(float value);
    float maxValue() const { return high; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return whole; }
    void SetWholeNumbers(bool value);
    float value() const { return current; }
    // Clamped (and rounded for whole numbers); raises onValueChanged only on a real change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    // Stretched from the left to the value.
    Ref<RectTransform> fillRect;
    UiEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    static void Describe(TypeBuilder<Slider>& t);

private:
    void Apply(float value, bool notify);
    void FollowPointer(const PointerEventData& data);
    float low = 0;
    float high = 1;
    float current = 0;
    bool whole = false;
};

// Clips its children to its rect and moves `content` with drags.
class ScrollRect final : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    void OnBeginDrag(PointerEventData& data) override {}
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override {}
    static void Describe(TypeBuilder<ScrollRect>& t);
};

// ---- Layout ----

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    static void Describe(TypeBuilder<RectOffset>& t);
};

// Places the active children of its object each frame, top left first.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    static void Describe(TypeBuilder<LayoutGroup>& t);
    // Places the children; called before events and drawing.
    virtual void Arrange() = 0;
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    float spacing = 0;
    void Arrange() override;
    static void Describe(TypeBuilder<HorizontalLayoutGroup>& t);
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    float spacing = 0;
    void Arrange() override;
    static void Describe(TypeBuilder<VerticalLayoutGroup>& t);
};

// Rows of fixed-size cells, left to right, then top to bottom.
class GridLayoutGroup final : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    void Arrange() override;
    static void Describe(TypeBuilder<GridLayoutGroup>& t);
};

// Keeps its rect's width over height at `aspectRatio`, fitting inside the parent.
class AspectRatioFitter final : public LayoutGroup {
public:
    float aspectRatio = 1;
    void Arrange() override;
    static void Describe(TypeBuilder<AspectRatioFitter>& t);
};

// ---- The event system ----

struct RaycastResult {
    Ref<GameObject> gameObject;
    // 0 for the topmost hit.
    int depth = 0;
};

class EventSystem final : public EngineSystem {
public:
    explicit EventSystem(Runtime& runtime);

    static EventSystem& current();

    // Every widget under the point, topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
    // The first object from `target` up its parents with a handler of type H.
    template <class H> static GameObject* GetEventHandler(GameObject* target);
    // Calls the H handlers of `target`'s enabled components; false when it has none.
    template <class H> static bool Execute(GameObject* target, PointerEventData& data, void (H::*method)(PointerEventData&));

    // Moves this far in pixels before a press becomes a drag.
    float pixelDragThreshold = 10;
    GameObject* currentSelectedGameObject() const { return selected.Get(); }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Enabled canvases, lowest sortingOrder first.
    const std::vector<Canvas*>& canvases();

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> clickTarget;
        bool down = false;
        bool seen = false;
    };
    void Dispatch();
    void Process(Pointer& pointer, Vector2 position, bool down);
    void SortCanvases();
    Pointer& PointerFor(int id);

    Runtime& runtime;
    std::vector<Canvas*> canvasList;
    bool canvasesSorted = true;
    std::vector<Pointer> pointers;
    std::vector<RaycastResult> hits;
    Ref<GameObject> selected;
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* target) {
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent()) {
        for (int i = 0; i < t->gameObject()->componentCount(); ++i) {
            Component* c = t->gameObject()->GetComponentAt(i);
            auto* behaviour = dynamic_cast<Behaviour*>(c);
            if (dynamic_cast<H*>(c) && (!behaviour || behaviour->isActiveAndEnabled())) return t->gameObject();
        }
    }
    return nullptr;
}

template <class H>
bool EventSystem::Execute(GameObject* target, PointerEventData& data, void (H::*method)(PointerEventData&)) {
    if (!target || !target->activeInHierarchy()) return false;
    bool handled = false;
    for (int i = 0; i < target->componentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        auto* handler = dynamic_cast<H*>(c);
        auto* behaviour = dynamic_cast<Behaviour*>(c);
        if (!handler || (behaviour && !behaviour->isActiveAndEnabled())) continue;
        handled = true;
        Contain(c, [&] { (handler->*method)(data); });
    }
    return handled;
}

// ---- What a frame shows ----

struct UiDrawCommand {
    enum Kind { Quad, Label } kind = Quad;
    // Screen pixels, (0, 0) at the bottom left.
    Rect rect;
    // Drawing is limited to this rectangle (scroll views).
    Rect clip;
    Color color;
    const Sprite* sprite = nullptr;
    std::string text;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    const GameObject* source = nullptr;
};

struct UiDrawList {
    std::vector<UiDrawCommand> commands;
    Rect clip;
};

// Lays out every canvas and lists its draws, back to front.
void CollectUiDraws(UiDrawList& out);

}  // namespace engine
