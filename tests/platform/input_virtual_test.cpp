/*
 * Pins down the virtual controls: named axes and buttons that code registers, sets and reads
 * through VirtualInput. Most of the timing tests attach an UpdateHook to a game object and record
 * what a reader sees in each frame or fixed step. When a press shows depends on where in the frame
 * it is made: one from Update shows in the next frame, while one from the frame dispatch shows in
 * the same frame. Fixed-step readers use separate functions whose edges are kept for a step.
 */
#include "platform/input.h"

#include "engine_test_support.h"

#include <functional>

namespace engine {
namespace {

// Runs a callback from Update, as an on-screen control or a game reader would.
class UpdateHook : public Behaviour {
public:
    void Update() override {
        // An empty std::function throws when called, and tests set just the callbacks they need.
        if (onUpdate) onUpdate();
    }
    void FixedUpdate() override {
        if (onFixedUpdate) onFixedUpdate();
    }
    std::function<void()> onUpdate;
    std::function<void()> onFixedUpdate;
};

class VirtualRegistry : public testing::EngineTest {
protected:
    InputSystem& input = runtime.System<InputSystem>();
};

// A button's state at one moment. The defaulted comparison lets whole recordings be checked
// against an expected vector.
struct Seen {
    bool held, down, up;
    bool operator==(const Seen&) const = default;
};

// Samples the three flags at the moment of the call, in the member order held, down, up, so where
// it is called within a frame decides the result.
Seen Read(std::string_view name) {
    return {VirtualInput::GetButton(name), VirtualInput::GetButtonDown(name), VirtualInput::GetButtonUp(name)};
}

TEST_F(VirtualRegistry, AxesAreRegisteredOnceAndReadZeroWhenAbsent) {
    LogCapture log;
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
    ASSERT_TRUE(VirtualInput::RegisterAxis("Horizontal"));
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
    VirtualInput::SetAxis("Horizontal", 0.5f);
    // Registering returns false for a name in use and logs an error; it neither replaces nor
    // resets the axis.
    EXPECT_FALSE(VirtualInput::RegisterAxis("Horizontal"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Virtual axis Horizontal is already registered"));
    // The refused second registration leaves the first one's value alone.
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.5f);

    // The reference and the name lead to the same axis, so a value set through one is read through
    // the other.
    VirtualAxisRef ref = VirtualInput::FindAxis("Horizontal");
    VirtualInput::SetAxis(ref, -1);
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), -1);

    VirtualInput::UnregisterAxis("Horizontal");
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    // Removing the axis also empties references handed out earlier. Both writes below are then
    // ignored, and neither brings the axis back.
    EXPECT_FALSE(ref);
    VirtualInput::SetAxis(ref, 1);
    VirtualInput::SetAxis("Horizontal", 1);
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(VirtualInput::FindAxis("Vertical"));
}

TEST_F(VirtualRegistry, ButtonsAreRegisteredOnceAndAbsentOnesReadReleased) {
    LogCapture log;
    // Pressing an absent name does not create it: the registration below still succeeds as the
    // first one.
    VirtualInput::PressButton("Jump");
    EXPECT_EQ(Read("Jump"), (Seen{false, false, false}));
    ASSERT_TRUE(VirtualInput::RegisterButton("Jump"));
    EXPECT_FALSE(VirtualInput::RegisterButton("Jump"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Virtual button Jump is already registered"));
    VirtualInput::UnregisterButton("Jump");
    EXPECT_FALSE(VirtualInput::ButtonExists("Jump"));
}

// A press made in an Update shows from the next frame; its edge holds for exactly one frame.
TEST_F(VirtualRegistry, EdgesFromUpdateHoldForExactlyTheNextFrame) {
    VirtualInput::RegisterButton("Fire");
    auto* hook = GameObject::Create("hook")->AddComponent<UpdateHook>();
    std::vector<Seen> seen;
    int frame = 0;
    hook->onUpdate = [&] {
        seen.push_back(Read("Fire"));  // read before this frame's press or release
        // Pressed in frame 1 after that frame's reading, so the recording has down at index 2 and
        // held from 2 to 4. The release in frame 4 shows as up at index 5 alone.
        if (frame == 1) VirtualInput::PressButton("Fire");
        if (frame == 4) VirtualInput::ReleaseButton("Fire");
        ++frame;
    };
    Step(7);
    const std::vector<Seen> expected = {
        {false, false, false}, {false, false, false},
        {true, true, false}, {true, false, false}, {true, false, false},
        {false, false, true}, {false, false, false},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(VirtualRegistry, APressAndReleaseInOneFrameShowAsATapNextFrame) {
    VirtualInput::RegisterButton("Jump");
    // Both calls come before the first Step. That frame reports down and up together with held
    // false, since the button is already released; a reader that looks only at held misses the
    // tap.
    VirtualInput::PressButton("Jump");
    VirtualInput::ReleaseButton("Jump");
    std::vector<Seen> seen;
    GameObject::Create("hook")->AddComponent<UpdateHook>()->onUpdate = [&] { seen.push_back(Read("Jump")); };
    Step(2);
    EXPECT_EQ(seen, (std::vector<Seen>{{false, true, true}, {false, false, false}}));
}

// Presses made while the frame's input is dispatched (pointer events) count for that frame.
TEST_F(VirtualRegistry, PressesDuringTheFrameDispatchShowInTheSameFrame) {
    VirtualInput::RegisterButton("Action");
    int frame = 0;
    // The dispatch runs before Update, so the press in the second frame is recorded at index 1 of
    // the same frame, and index 2 has held without the down edge.
    input.SetFrameDispatch([&] {
        if (frame == 1) VirtualInput::PressButton("Action");
        ++frame;
    });
    std::vector<Seen> seen;
    GameObject::Create("hook")->AddComponent<UpdateHook>()->onUpdate = [&] { seen.push_back(Read("Action")); };
    Step(3);
    EXPECT_EQ(seen, (std::vector<Seen>{{false, false, false}, {true, true, false}, {true, false, false}}));
}

// Step readers see a latched edge in the next fixed step only, whatever the frame rate.
TEST(VirtualRegistrySteps, FixedStepReadersSeeEachEdgeInExactlyOneStep) {
    struct Case {
        const char* name;
        std::vector<double> frames;
    };
    const Case cases[] = {
        {"a step every frame", {0.02, 0.02, 0.02, 0.02}},
        {"frames without steps", {0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005}},
        {"two steps a frame", {0.04, 0.04, 0.04}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own runtime, so no time or button state carries over from the frame
        // lengths before it.
        Runtime own;
        VirtualInput::RegisterButton("SuperKick");
        auto* hook = GameObject::Create("hook")->AddComponent<UpdateHook>();
        int downs = 0, ups = 0, updates = 0;
        hook->onFixedUpdate = [&] {
            // Adds 1 for each step that sees the edge, so a lost edge leaves 0 and a repeated one
            // gives 2.
            downs += VirtualInput::GetButtonDownFixed("SuperKick");
            ups += VirtualInput::GetButtonUpFixed("SuperKick");
        };
        hook->onUpdate = [&] {
            // The press comes in the first update and the release in the second, whatever the
            // frame length.
            if (updates == 0) VirtualInput::PressButton("SuperKick");
            if (updates == 1) VirtualInput::ReleaseButton("SuperKick");
            ++updates;
        };
        for (double dt : c.frames) own.Frame(dt);
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 1);
    }
}

}  // namespace
}  // namespace engine
