/*
 * Feeds mouse and touch input to a small canvas and checks what the widgets receive, how rects are
 * laid out and which draw commands result. Input calls are followed by a frame step, in which the
 * events reach the widgets and run their callbacks; the tests then read the recorded events or
 * values. Layout and drawing are checked through screen rects and a collected draw list. Without a
 * CanvasScaler the tests use canvas units and pixels as the same thing, so pointer positions can
 * be read straight from the widget positions.
 */
#include "platform/allocations.h"
#include "platform/input.h"
#include "platform/ui.h"

#include "engine_test_support.h"

namespace engine {
namespace {

// Records the pointer events it receives, by name and pointer id.
class PointerProbe : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                     public IPointerEnterHandler, public IPointerExitHandler, public IBeginDragHandler, public IDragHandler,
                     public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("click", d); }
    void OnPointerEnter(PointerEventData& d) override { Note("enter", d); }
    void OnPointerExit(PointerEventData& d) override { Note("exit", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("begin-drag", d); }
    void OnDrag(PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("end-drag", d); }
    void Note(const char* what, const PointerEventData& d) { seen.push_back(name() + ":" + what + ":" + std::to_string(d.pointerId)); }
    std::vector<std::string> seen;
};

class Ui : public testing::EngineTest {
protected:
    void SetUp() override { Screen::SetSize(800, 600, 96); }

    GameObject* MakeCanvas() {
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<RectTransform>();
        c->AddComponent<Canvas>();
        return c;
    }

    // A widget of `size` centred at `center` (canvas units) with an Image to be hit.
    GameObject* Widget(const char* name, GameObject* parent, Vector2 center, Vector2 size) {
        GameObject* w = GameObject::Create(name, parent->transform());
        auto* r = w->AddComponent<RectTransform>();
        // With both anchors at the parent's lower left corner, the anchored position counts from
        // that corner and the size delta is the full size. A child at (10, 10) in a parent that
        // starts at (50, 50) is therefore centred at (60, 60).
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetAnchoredPosition(center);
        r->SetSizeDelta(size);
        w->AddComponent<Image>();
        return w;
    }

    // Moves first so that the button change happens at the new position, then runs one frame. A
    // click needs two calls, down and up.
    void Mouse(Vector2 at, bool down) {
        input.MouseMoveEvent(at);
        input.MouseButtonEvent(0, down);
        Step();
    }

    InputSystem& input = runtime.System<InputSystem>();
};

TEST_F(Ui, AnchorsPivotAndScalingPlaceTheRect) {
    GameObject* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {400, 300};
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    auto* r = panel->AddComponent<RectTransform>();
    r->SetAnchorMin({1, 0});
    r->SetAnchorMax({1, 0});
    r->SetPivot({1, 0});
    r->SetAnchoredPosition({-10, 20});
    r->SetSizeDelta({50, 40});
    // 800x600 against 400x300: two pixels per unit.
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2);
    const Rect s = r->screenRect();
    // The pivot is the panel's lower right corner, 10 units in from the right edge: 800 - 10 * 2 =
    // 780, less the width of 50 * 2. The local rect stays in canvas units and counts from the
    // pivot, hence x = -50 below.
    EXPECT_FLOAT_EQ(s.x, 800 - 20 - 100);
    EXPECT_FLOAT_EQ(s.y, 40);
    EXPECT_FLOAT_EQ(s.width, 100);
    EXPECT_FLOAT_EQ(r->rect().x, -50);

    // Stretched anchors follow the parent with the size delta as a margin.
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetSizeDelta({-20, -20});
    r->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(r->rect().width, 380);
}

TEST_F(Ui, ReparentingKeepsTheLayoutOrTheScreenPlacement) {
    GameObject* canvas = MakeCanvas();
    GameObject* left = Widget("Left", canvas, {100, 100}, {100, 100});
    GameObject* right = Widget("Right", canvas, {500, 300}, {200, 200});
    GameObject* item = Widget("Item", left, {10, 10}, {20, 20});
    auto* r = item->GetComponent<RectTransform>();
    const Rect before = r->screenRect();
    // Item is centred at (60, 60) on screen and Right starts at (400, 200), so staying in place
    // means an anchored position of (-340, -140).
    r->SetParent(right->GetComponent<RectTransform>(), true);
    EXPECT_FLOAT_EQ(r->screenRect().x, before.x);
    EXPECT_FLOAT_EQ(r->screenRect().y, before.y);
    // Without keeping the screen placement the offsets stay, so the rect moves with its parent.
    const Vector2 offset = r->anchoredPosition();
    const Vector2 size = r->sizeDelta();
    r->SetParent(left->GetComponent<RectTransform>(), false);
    EXPECT_EQ(r->anchoredPosition(), offset);
    EXPECT_EQ(r->sizeDelta(), size);
    // The centre lies at the offset from Left's corner and the rect starts half its width of 20
    // before it, hence the 10.
    EXPECT_FLOAT_EQ(r->screenRect().x - left->GetComponent<RectTransform>()->screenRect().x, offset.x - 10);
}

TEST_F(Ui, PointerEventsReachTheTopmostWidgetWithTheirPointerId) {
    GameObject* canvas = MakeCanvas();
    auto* under = Widget("Under", canvas, {100, 100}, {100, 100})->AddComponent<PointerProbe>();
    // Under spans x 50 to 150 and Over 70 to 170, so x = 110 lies in both. The later sibling is on
    // top and comes first in the hits.
    auto* over = Widget("Over", canvas, {120, 100}, {100, 100})->AddComponent<PointerProbe>();

    std::vector<RaycastResult> hits;
    PointerEventData probe;
    probe.position = {110, 100};
    EventSystem::current().RaycastAll(probe, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Over");

    Mouse({110, 100}, true);
    Mouse({110, 100}, false);
    EXPECT_TRUE(under->seen.empty());
    EXPECT_EQ(over->seen, (std::vector<std::string>{"Over:enter:-1", "Over:down:-1", "Over:up:-1", "Over:click:-1"}));

    // An inactive widget is not cast; the one under it gets the events.
    over->gameObject()->SetActive(false);
    Mouse({110, 100}, true);
    EXPECT_EQ(under->seen, (std::vector<std::string>{"Under:enter:-1", "Under:down:-1"}));
}

TEST_F(Ui, TouchesUseTheirFingerIdsAndDragsAreNoClicks) {
    Application::SetMobilePlatform(true);
    GameObject* canvas = MakeCanvas();
    auto* pad = Widget("Pad", canvas, {200, 200}, {200, 200})->AddComponent<PointerProbe>();
    input.TouchEvent(5, TouchPhase::Began, {150, 150});
    Step();
    // This first move of 40 pixels starts the drag and also delivers the first drag event, so one
    // frame yields two entries. On release the up comes before the end of the drag, and no click
    // follows.
    input.TouchEvent(5, TouchPhase::Moved, {190, 150});
    Step();
    input.TouchEvent(5, TouchPhase::Moved, {200, 150});
    Step();
    input.TouchEvent(5, TouchPhase::Ended, {200, 150});
    Step(2);
    // The flag is set through a static call and not through the fixture, so the test puts it back
    // itself.
    Application::SetMobilePlatform(false);
    EXPECT_EQ(pad->seen, (std::vector<std::string>{"Pad:enter:5", "Pad:down:5", "Pad:begin-drag:5", "Pad:drag:5", "Pad:drag:5",
                                                   "Pad:up:5", "Pad:end-drag:5"}));
}

TEST_F(Ui, AGroupThatBlocksNoRaycastsLetsThePointerThrough) {
    GameObject* canvas = MakeCanvas();
    auto* under = Widget("Under", canvas, {100, 100}, {100, 100})->AddComponent<PointerProbe>();
    GameObject* overlay = Widget("Overlay", canvas, {100, 100}, {100, 100});
    // The overlay lies on top and has handlers of its own, so the group alone keeps it from taking
    // the events.
    overlay->AddComponent<PointerProbe>();
    overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Mouse({100, 100}, true);
    EXPECT_EQ(under->seen, (std::vector<std::string>{"Under:enter:-1", "Under:down:-1"}));
}

TEST_F(Ui, ButtonsClickByPointerAndByCodeUnlessAGroupMakesThemInert) {
    GameObject* canvas = MakeCanvas();
    auto* button = Widget("Play", canvas, {100, 100}, {100, 50})->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->onClick.Invoke();
    Mouse({100, 100}, true);
    Mouse({100, 100}, false);
    EXPECT_EQ(clicks, 2);
    // The group sits on the canvas, not on the button: a parent's group is enough to make the
    // button ignore the pointer.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Mouse({100, 100}, true);
    Mouse({100, 100}, false);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Ui, SlidersClampAndNotifyOnlyOnARealChange) {
    GameObject* canvas = MakeCanvas();
    auto* slider = Widget("Range", canvas, {200, 100}, {200, 20})->AddComponent<Slider>();
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    // The maximum goes up first so that the minimum of 150 never exceeds it. The value of 0 stays
    // in range here, so nothing is notified yet.
    slider->SetMaxValue(650);
    slider->SetMinValue(150);  // clamps 0 up to 150: a change
    slider->SetValue(150);     // the same value: nothing
    slider->SetValueWithoutNotify(400);
    slider->SetValue(900);     // clamped to 650
    EXPECT_EQ(changes, (std::vector<float>{150, 650}));
    EXPECT_EQ(slider->value(), 650);

    // Pressing at the left quarter of the track.
    changes.clear();
    // The track spans x 100 to 300, so 150 is a quarter of the way: 150 + 0.25 * (650 - 150) =
    // 275.
    Mouse({150, 100}, true);
    EXPECT_EQ(changes, (std::vector<float>{275}));
}

TEST_F(Ui, TogglesNotifyOnlyOnARealChange) {
    GameObject* canvas = MakeCanvas();
    auto* toggle = Widget("Hints", canvas, {100, 100}, {40, 40})->AddComponent<Toggle>();
    auto* check = Widget("Check", toggle->gameObject(), {20, 20}, {20, 20})->GetComponent<Image>();
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // The toggle is on from the start, so this is no change and stays silent. The silent setter
    // then turns it off and still hides the check mark; the one recorded change is the click that
    // turns it on again.
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    Mouse({100, 100}, true);
    Mouse({100, 100}, false);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(check->enabled());
}

TEST_F(Ui, ScrollViewsMoveTheirContentAndClipIt) {
    GameObject* canvas = MakeCanvas();
    GameObject* view = Widget("View", canvas, {200, 200}, {100, 100});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Widget("Content", view, {50, 50}, {100, 400});
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    input.MouseMoveEvent({200, 200});
    input.MouseButtonEvent(0, true);
    Step();
    // The press had its own frame, so this move of (30, 60) counts as a drag. With horizontal
    // scrolling off only y follows: 50 + 60 = 110.
    input.MouseMoveEvent({230, 260});
    Step();
    EXPECT_EQ(content->GetComponent<RectTransform>()->anchoredPosition(), Vector2(50, 110));

    UiDrawList draws;
    CollectUiDraws(draws);
    ASSERT_EQ(draws.commands.size(), 2u);
    // The clip is the view's own rect, centred at 200 and 100 high; the content itself is 400
    // high.
    EXPECT_FLOAT_EQ(draws.commands[1].clip.y, 150);
    EXPECT_FLOAT_EQ(draws.commands[1].clip.height, 100);
}

TEST_F(Ui, TheDrawListFollowsOrderAlphaAndActivation) {
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* back = Widget("Back", canvas, {100, 100}, {100, 100});
    back->GetComponent<Image>()->color = Color::red;
    GameObject* label = GameObject::Create("Label", back->transform());
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<Text>();
    text->text = "Привет";
    text->fontSize = 20;
    GameObject* hidden = Widget("Hidden", canvas, {10, 10}, {10, 10});
    hidden->SetActive(false);
    auto* filled = Widget("Bar", canvas, {300, 100}, {200, 10})->GetComponent<Image>();
    filled->type = ImageType::Filled;
    filled->fillAmount = 0.25f;

    UiDrawList draws;
    CollectUiDraws(draws);
    // Back, its child Label, then Bar: a child is drawn right after its parent and before the next
    // sibling, and the inactive widget adds no command.
    ASSERT_EQ(draws.commands.size(), 3u);
    EXPECT_EQ(draws.commands[0].source->name(), "Back");
    EXPECT_FLOAT_EQ(draws.commands[0].color.a, 0.5f);
    EXPECT_EQ(draws.commands[1].kind, UiDrawCommand::Label);
    EXPECT_EQ(draws.commands[1].text, "Привет");
    EXPECT_FLOAT_EQ(draws.commands[2].rect.width, 50);
}

TEST_F(Ui, LayoutGroupsPlaceActiveChildrenFromTheTopLeft) {
    GameObject* canvas = MakeCanvas();
    GameObject* list = Widget("List", canvas, {200, 300}, {200, 300});
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 5;
    layout->padding.top = 10;
    GameObject* a = Widget("A", list, {0, 0}, {200, 40});
    GameObject* skipped = Widget("Skipped", list, {0, 0}, {200, 40});
    skipped->SetActive(false);
    GameObject* b = Widget("B", list, {0, 0}, {200, 40});
    UiDrawList draws;
    // No frame is stepped in this test; the draws are collected before the rects are read, and the
    // list itself is not checked.
    CollectUiDraws(draws);
    const float top = list->GetComponent<RectTransform>()->screenRect().yMax();
    EXPECT_FLOAT_EQ(a->GetComponent<RectTransform>()->screenRect().yMax(), top - 10);
    // 10 of padding, 40 for A and 5 of spacing make 55. If the inactive child kept its place, B
    // would start at 100.
    EXPECT_FLOAT_EQ(b->GetComponent<RectTransform>()->screenRect().yMax(), top - 55);
}

// A widget pressing a virtual button from its pointer event is seen by that frame's Update.
class PressOnDown : public Behaviour, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { VirtualInput::PressButton("Fire"); }
};

class ReadInUpdate : public Behaviour {
public:
    // One entry per frame, so the position in the list tells which frame saw the press.
    void Update() override { downs.push_back(VirtualInput::GetButtonDown("Fire")); }
    std::vector<bool> downs;
};

TEST_F(Ui, AButtonPressedByAPointerEventIsSeenInTheSameFrame) {
    GameObject* canvas = MakeCanvas();
    Widget("FireButton", canvas, {100, 100}, {50, 50})->AddComponent<PressOnDown>();
    VirtualInput::RegisterButton("Fire");
    auto* reader = GameObject::Create("Reader")->AddComponent<ReadInUpdate>();
    // This call steps one frame and the next line another. The button is never released, so the
    // second entry shows that GetButtonDown reports the press only in its first frame.
    Mouse({100, 100}, true);
    Step();
    EXPECT_EQ(reader->downs, (std::vector<bool>{true, false}));
}

}  // namespace
// A canvas switched off and on again (a hero's HUD while the hero lies as a ragdoll) goes back
// to its place among the others by sorting order, and the frames that do it allocate nothing.
TEST_F(Ui, ACanvasSwitchedBackOnReturnsToItsOrderWithoutAllocating) {
    Canvas* canvases[3];
    // The canvas to be switched has order 6 and belongs in the middle, so putting it back at
    // either end of the list would show.
    const int orders[] = {6, 5, 10};
    for (int i = 0; i < 3; ++i) {
        canvases[i] = MakeCanvas()->GetComponent<Canvas>();
        canvases[i]->sortingOrder = orders[i];
    }
    auto& events = EventSystem::current();
    // One frame with all three canvases active runs before the count is taken, so what the first
    // frame allocates is not charged to the switching.
    Step();
    const std::vector<Canvas*> sorted = {canvases[1], canvases[0], canvases[2]};
    EXPECT_EQ(events.canvases(), sorted);
    const std::uint64_t before = AllocationCount();
    // The loop holds no checks, so only the switching and the frames themselves are counted.
    for (int i = 0; i < 3; ++i) {
        canvases[0]->gameObject()->SetActive(false);
        Step();
        canvases[0]->gameObject()->SetActive(true);
        Step();
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(events.canvases(), sorted);
}

}  // namespace engine
