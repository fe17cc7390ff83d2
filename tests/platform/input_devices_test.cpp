/*
 * Follows device input from raw events to the values game code reads. Tests feed key, mouse, wheel
 * and touch events to the runtime's InputSystem, call Step to advance frames, and then read the
 * result through the static Input functions. Edges, axis deltas and touch phases belong to a
 * frame, so the number and order of Step calls between an event and its check matter. The script
 * test replaces hand-fed events with an InputScript driver that replays timed lines, and the last
 * tests fix the error text for unusable scripts.
 */
#include "platform/input.h"

#include "engine_test_support.h"

namespace engine {
namespace {

class Devices : public testing::EngineTest {
protected:
    // The base fixture, and so its runtime, is constructed before this initialiser runs.
    InputSystem& input = runtime.System<InputSystem>();
};

// Nothing here binds the names: Space already drives Jump and mouse button 1 already drives Aim.
// After the second Step the down edges are gone while the key still reads as held.
TEST_F(Devices, KeyAndMouseEdgesHoldForOneFrame) {
    input.KeyEvent(KeyCode::Space, true);
    input.MouseButtonEvent(1, true);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Aim"));
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    // Held keys and buttons are let go as ordinary releases, so the next frame shows up edges for
    // the key, the mouse button and the named button alike.
    input.ReleaseAll();
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
}

// Key axes move towards the input at their sensitivity and fall back at their gravity; the raw
// value follows the keys at once.
TEST_F(Devices, KeyAxesAreSmoothedAndRawAxesAreNot) {
    input.KeyEvent(KeyCode::D, true);
    Step(1, 0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // One 0.1 s step reaches 0.3, a rate of 3 per second. Five more steps would add 1.5, so the
    // value is capped at 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    Step(5, 0.1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    // Reversing snaps through zero.
    input.KeyEvent(KeyCode::D, false);
    // Without the snap this step would give 1 - 0.3 = 0.7; starting again from zero gives -0.3.
    input.KeyEvent(KeyCode::A, true);
    Step(1, 0.1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    input.KeyEvent(KeyCode::A, false);
    // With no key down the axis falls back from -0.3 and stops at 0 instead of swinging to the
    // positive side.
    Step(1, 0.1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0, 1e-5f);
}

TEST_F(Devices, MouseAxesAreDeltasPerFrame) {
    // This move gives the next one a known start: 130 - 100 = 30 and 90 - 100 = -10, which read as
    // 3 and -1 at a scale of 0.1. The wheel's 2 becomes 0.2 the same way.
    input.MouseMoveEvent({100, 100});
    Step();
    input.MouseMoveEvent({130, 90});
    input.WheelEvent({0, 2});
    Step();
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    // A frame without mouse events reads zero; the last delta is not carried over.
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(Devices, AnUnknownAxisReadsZeroAndIsReportedOnce) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Nitro"), 0);
    EXPECT_FALSE(Input::GetButton("Nitro"));
    // The axis and the button lookup of the same name share one report, so polling a misspelt name
    // does not flood the log.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Input axis Nitro is not set up"));
}

TEST_F(Devices, TouchPhasesFollowTheFingerAndEndedHoldsForOneFrame) {
    input.TouchEvent(3, TouchPhase::Began, {10, 10});
    // Finger ids are not list positions: GetTouch takes an index, and here finger 3 is at 0 and
    // finger 7 at 1, the order in which they began.
    input.TouchEvent(7, TouchPhase::Began, {50, 50});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Finger 7 gets no event in this frame and so goes from Began to Stationary. Finger 3 moves by
    // 14 - 10 = 4 in x.
    input.TouchEvent(3, TouchPhase::Moved, {14, 10});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    input.TouchEvent(3, TouchPhase::Ended, {14, 10});
    Step();
    // A finger that ended still counts in the frame that shows Ended and leaves the list at the
    // following Step.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    // The remaining finger keeps its id when the one before it in the list goes.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
}

TEST_F(Devices, ATouchThatBeginsAndEndsInOneFrameShowsBothPhases) {
    input.TouchEvent(0, TouchPhase::Began, {10, 10});
    // A touch has one phase per frame, so the end waits a frame: the count reads 1, 1 and then 0.
    // Without the delay, a reader looking for Began would miss a fast tap.
    input.TouchEvent(0, TouchPhase::Ended, {10, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Devices, QuickTapsInOnePlaceCountUp) {
    for (int i = 0; i < 2; ++i) {
        input.TouchEvent(0, TouchPhase::Began, {10, 10});
        Step();
        input.TouchEvent(0, TouchPhase::Ended, {10, 10});
        Step();
    }
    // The second tap's Ended frame is the current one, so the touch is still listed and can be
    // read.
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    // The pause breaks the series, so the next touch in the same place starts again at 1.
    Step(30);
    input.TouchEvent(0, TouchPhase::Began, {10, 10});
    Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(Devices, TheMouseIsFingerZeroOnADesktop) {
    input.MouseMoveEvent({20, 30});
    // Holding button 0 acts as a touch with id 0 at the mouse position, and moving or releasing
    // the mouse gives the same phases as a real finger.
    input.MouseButtonEvent(0, true);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 30));
    input.MouseMoveEvent({25, 30});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    input.MouseButtonEvent(0, false);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(Devices, CursorStateIsKept) {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
}

class Scripts : public testing::EngineTest {};

TEST_F(Scripts, AScriptDrivesKeysTouchesAndTheRegistryOnItsTimeline) {
    // A line holds a time in seconds, an event name and its arguments; text after # is ignored.
    // Times may repeat, as at 0.05 and 0.10.
    auto script = InputScript::Parse(R"(# walk, then jump
0.00 key W down
0.05 button Jump press   # the on-screen button
0.05 axis Horizontal 0.5
0.10 touch 4 began 100 200
0.10 key W up
0.15 button Jump release
)", "walk.input");
    auto& input = runtime.System<InputSystem>();
    // Both names are registered before the script plays, because presses and values sent to an
    // absent name have no effect.
    VirtualInput::RegisterButton("Jump");
    VirtualInput::RegisterAxis("Horizontal");
    // SetDriver takes ownership of the script, so this plain pointer is kept for asking about
    // finished() and must not be deleted.
    InputScript* raw = script.get();
    input.SetDriver(std::move(script));

    Step();  // t = 0.02
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    // The 0.05 lines fall between the frames at 0.04 and 0.06 and play in the later one, so the
    // down edge is fresh at this check.
    Step(2);  // t = 0.06
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.5f);
    Step(2);  // t = 0.10
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    // The release at 0.15 is still to come; three more frames bring the time to 0.16 and play it.
    EXPECT_FALSE(raw->finished());
    Step(3);
    EXPECT_TRUE(raw->finished());
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
}

TEST(InputScriptParse, MalformedLinesNameTheFileAndLine) {
    // The number in "missing value 6" counts words from 1: "1 touch 1 began 10" has five. The nan
    // and inf rows need a check of their own, since they read as numbers and NaN compares false
    // with any time.
    const std::pair<const char*, const char*> cases[] = {
        {"1 key Banana down", "walk.input:2: unknown key Banana"},
        {"1 key W sideways", "walk.input:2: expected down or up, got sideways"},
        {"x key W down", "walk.input:2: not a number: x"},
        {"1 mouse 5 down", "walk.input:2: mouse buttons are 0, 1 and 2"},
        {"1 touch 1 began 10", "walk.input:2: missing value 6"},
        {"1 touch 1 lifted 10 10", "walk.input:2: expected began, moved, ended or canceled, got lifted"},
        {"1 move 1 2 3", "walk.input:2: unexpected 3"},
        {"1 dance", "walk.input:2: unknown event dance"},
        {"0.25 key W down", "walk.input:2: time goes back"},
        {"nan key W down", "walk.input:2: not a finite number: nan"},
        {"inf key W down", "walk.input:2: not a finite number: inf"},
        {"1 move nan 2", "walk.input:2: not a finite number: nan"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        const std::string text = std::string("0.5 key W down\n") + line + "\n";
        try {
            InputScript::Parse(text, "walk.input");
            // Reached only if Parse accepted the line, so a missing exception fails the case too.
            ADD_FAILURE() << "parsed";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(InputScriptLoad, AFolderIsRefusedNotReadAsAnEmptyScript) {
    // On some platforms a folder can be opened like a file and yields no text, which would pass
    // for a script without events. The message starts with the path as given.
    const std::string folder = ::testing::TempDir();
    try {
        InputScript::Load(folder);
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), folder + ": cannot be read (a missing file, a folder or no permission)");
    }
}

}  // namespace
}  // namespace engine
