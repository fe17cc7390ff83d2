/*
 * Holds four moving touches on a move stick, an aim pad, a look pad and a steering wheel, and
 * checks that frames in this state make no memory allocation. The four widgets are built first and
 * some frames run as a warm-up before the counter is read. The axis values are checked at the end,
 * since controls that did nothing would pass the count as well.
 */
#include "input/joy_pad.h"
#include "input/joystick.h"
#include "input/touch_pad.h"
#include "input/wheel.h"
#include "platform/allocations.h"
#include "tests/input/touch_test_support.h"

#include <gtest/gtest.h>

using namespace engine;
using touch_testing::TouchTest;

namespace {

// Three fingers held on the move stick, the aim pad and the wheel, the pad's finger moving.
TEST_F(TouchTest, ASteadyFrameOfHeldTouchesAllocatesNothing) {
    GameObject* move = Widget("Move", {300, 300}, {400, 400});
    move->SetActive(false);
    auto* stick = move->AddComponent<Joystick>();
    stick->Base = Part("Base", move, {0, 0}, {200, 200})->gameObject();
    stick->Thumb = Part("Thumb", move, {0, 0}, {200, 200})->gameObject();
    move->SetActive(true);

    GameObject* aim = Widget("Aim", {1440, 700}, {960, 760});
    aim->SetActive(false);
    auto* pad = aim->AddComponent<JoyPad>();
    pad->Base = Part("Base", aim, {1, 0}, {-300, 300})->gameObject();
    pad->Thumb = Part("Thumb", aim, {1, 0}, {-300, 300})->gameObject();
    pad->HorizontalAxisName = "Horizontal_R";
    pad->VerticalAxisName = "Vertical_R";
    aim->SetActive(true);

    GameObject* look = Widget("Look", {1440, 160}, {960, 320});
    look->SetActive(false);
    auto* lookPad = look->AddComponent<TouchPad>();
    // Own names keep this pad's output apart from the aim pad's, so each can be checked by itself.
    lookPad->HorizontalAxisName = "Look X";
    lookPad->VerticalAxisName = "Look Y";
    look->SetActive(true);

    GameObject* steer = Widget("Steering", {800, 300}, {400, 400});
    steer->SetActive(false);
    auto* wheel = steer->AddComponent<Wheel>();
    wheel->WheelImage = Part("Wheel", steer, {0.5f, 0.5f}, {0, 0}, {200, 200})->gameObject();
    wheel->horizontalAxisName = "Steer";
    steer->SetActive(true);
    LogCapture log;

    Step();
    input.TouchEvent(0, TouchPhase::Began, {300, 300});
    input.TouchEvent(1, TouchPhase::Began, {1500, 700});
    // 100 to the right of the wheel's centre at (800, 300); moving up from there turns it.
    input.TouchEvent(2, TouchPhase::Began, {900, 300});
    input.TouchEvent(3, TouchPhase::Began, {1500, 100});
    Step();
    auto frame = [&](int i) {
        // Runs from 0 to 39 and starts again, which keeps the fingers moving without leaving their
        // widgets.
        const float x = static_cast<float>(i % 40);
        input.TouchEvent(0, TouchPhase::Moved, {330 + x, 300});
        input.TouchEvent(1, TouchPhase::Moved, {1500 + x, 700});
        input.TouchEvent(2, TouchPhase::Moved, {900, 300 + x});
        input.TouchEvent(3, TouchPhase::Moved, {1500 + x, 100});
        Step();
    };
    // Gives buffers that grow on first use time to reach their size before counting starts.
    for (int i = 0; i < 30; ++i) frame(i);
    const std::uint64_t before = AllocationCount();
    for (int i = 0; i < 60; ++i) frame(i);
    EXPECT_EQ(AllocationCount() - before, 0u);
    // The last frame has i = 59 and so x = 19, one pixel past the frame before, so the pads that
    // answer to movement are not at zero either.
    EXPECT_NE(VirtualInput::GetAxis("Horizontal"), 0.0f);
    EXPECT_NE(VirtualInput::GetAxis("Steer"), 0.0f);
    EXPECT_NE(VirtualInput::GetAxis("Horizontal_R"), 0.0f);
    EXPECT_NE(VirtualInput::GetAxis("Look X"), 0.0f);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
