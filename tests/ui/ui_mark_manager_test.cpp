/*
 * Checks how a mark manager places, styles, hides and removes the icons that point at world
 * targets. A typical test puts a target in view of the fixture's camera, hands it to the static
 * mark or to a dynamic one, runs a step and reads the view back. The step is needed because
 * positions and visibility are worked out there. Manager, camera and static view come from the
 * MarkWorld fixture.
 */
#include "ui/mark_world.h"

#include "platform/animation.h"
#include "quests/dialog_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mark_test;

namespace {

std::vector<float> Rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

class UIMarkManagerTest : public MarkWorld {
protected:
    // A target at a viewport point of the camera, `depth` in front of it.
    Transform* AtViewport(float x, float y, float depth = 10) { return MakeTarget(camera->ViewportToWorldPoint({x, y, depth})); }
};

// The rect spans 0.1 to 0.9 on both axes, 0.4 either side of the centre. An icon outside is pulled
// back along the line to the centre, not clamped per axis. For (1.3, 0.9) the offset is (0.8,
// 0.4); x leaves first, so both are scaled by 0.4 / 0.8 to (0.4, 0.2), which puts the icon at
// (0.9, 0.7). Behind the camera the direction is flipped: (0.3, 0.5) lies left of the centre and
// its icon goes to the right border.
TEST_F(UIMarkManagerTest, ATargetSitsUnderItsIconInsideTheRectAndOnItsBorderOutside) {
    const struct {
        const char* name;
        Vector3 viewport;  // where the target projects; behind the camera with a negative depth
        Vector2 icon;
    } cases[] = {
        {"straight ahead", {0.5f, 0.5f, 10}, {0.5f, 0.5f}},
        {"inside the rect", {0.3f, 0.7f, 10}, {0.3f, 0.7f}},
        {"on the rect's edge", {0.9f, 0.2f, 10}, {0.9f, 0.2f}},
        {"right of the screen", {1.2f, 0.5f, 10}, {0.9f, 0.5f}},
        {"left of the screen", {-0.4f, 0.5f, 10}, {0.1f, 0.5f}},
        {"above the screen", {0.5f, 1.5f, 10}, {0.5f, 0.9f}},
        {"below the screen", {0.5f, -2.0f, 10}, {0.5f, 0.1f}},
        {"up and right, the right edge first", {1.3f, 0.9f, 10}, {0.9f, 0.5f + 0.4f * 0.4f / 0.8f}},
        {"behind, left of the centre", {0.3f, 0.5f, -10}, {0.9f, 0.5f}},
        {"behind, below the centre", {0.5f, 0.2f, -10}, {0.5f, 0.9f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float depth = c.viewport.z > 0 ? c.viewport.z : -c.viewport.z;
        Vector3 world = camera->ViewportToWorldPoint({c.viewport.x, c.viewport.y, depth});
        if (c.viewport.z < 0) {
            // Mirrored through the camera: behind it, projecting to the point given.
            world = -world;
            // A point and its negative share the ratios x / z and y / z, so they project to the
            // same viewport point. That relies on the camera standing at the world origin, which
            // these assertions confirm before the icon is judged.
            const Vector3 seen = camera->WorldToViewportPoint(world);
            ASSERT_LT(seen.z, 0);
            ASSERT_NEAR(seen.x, c.viewport.x, 1e-4f);
            ASSERT_NEAR(seen.y, c.viewport.y, 1e-4f);
        }
        manager->SetTargetStaticMark(MakeTarget(world));
        Step();
        const Vector2 at = ViewportOf(staticView);
        EXPECT_NEAR(at.x, c.icon.x, 2e-3f);
        EXPECT_NEAR(at.y, c.icon.y, 2e-3f);
        EXPECT_FALSE(staticView->Hidden());
    }
}

// "None" is a known type and stays silent, while "Boss" gets the same look with one warning. A
// mark is created either way, so the caller still gets a container.
TEST_F(UIMarkManagerTest, ATypeGivesItsLookAndAnUnknownTypeTheLookOfNone) {
    const struct {
        const char* type;
        Color color;
        Vector3 scale;
        float minDistance;
        bool warned;
    } cases[] = {
        {"Kill", KillColor, {2, 2, 2}, 3, false},
        {"None", NoneColor, {1, 1, 1}, 0, false},
        {"Boss", NoneColor, {1, 1, 1}, 0, true},
        {"", NoneColor, {1, 1, 1}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        LogCapture log;
        MarkContainer* mark = manager->AddDinamicMark(nullptr, c.type);
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(mark->mark.Get(), nullptr);
        EXPECT_EQ(mark->mark->transform()->parent(), manager->transform());
        EXPECT_EQ(Rgba(mark->mark->IconColor()), Rgba(c.color));
        EXPECT_EQ(mark->mark->transform()->localScale(), c.scale);
        EXPECT_EQ(mark->MinDistanceView, c.minDistance);
        EXPECT_EQ(log.Count(LogType::Warning), c.warned ? 1 : 0);
        // The returned pointer is the one held by the newest slot, so the caller borrows what the
        // manager's list keeps.
        EXPECT_EQ(manager->DinamicMarks().back().get(), mark);
    }
}

TEST_F(UIMarkManagerTest, TheOffsetMovesTheIconOverTheTarget) {
    Transform* target = AtViewport(0.5f, 0.5f);
    MarkContainer* mark = manager->AddDinamicMark(target, "Kill");
    Step();
    // The lift of one unit is applied in world space and then projected, so on the screen it
    // shrinks with the target's depth.
    const Vector3 lifted = camera->WorldToViewportPoint(target->position() + Vector3{0, 1, 0});
    const Vector2 at = ViewportOf(mark->mark.Get());
    EXPECT_NEAR(at.x, lifted.x, 2e-3f);
    EXPECT_NEAR(at.y, lifted.y, 2e-3f);
    EXPECT_GT(at.y, 0.5f);
}

// Distances are taken from the camera's point 0.5 in front of it, as no hero is in the scene.
TEST_F(UIMarkManagerTest, AMarkHidesNearerThanItsHidingDistance) {
    // Hiding needs a distance strictly below the limit: 2 against 3 hides, 3 against 3 shows. With
    // a limit of 0 or less no distance is small enough, so the mark shows even at distance 0.
    const struct {
        float minDistance;
        float distance;
        bool hidden;
    } cases[] = {
        {3, 2, true},
        {3, 3, false},
        {3, 40, false},
        {0, 2, false},
        {0, 0, false},
        {-1, 0.5f, false},
    };
    MarkContainer* dynamic = manager->AddDinamicMark(nullptr, "None");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hiding " << c.minDistance << " at " << c.distance);
        Transform* target = MakeTarget({0, 0, 0.5f + c.distance});
        manager->SetTargetStaticMark(target);
        manager->m_StaticMark.MinDistanceView = c.minDistance;
        dynamic->Target = target;
        dynamic->MinDistanceView = c.minDistance;
        Step();
        EXPECT_EQ(staticView->Hidden(), c.hidden) << "static";
        EXPECT_EQ(dynamic->mark->Hidden(), c.hidden) << "dynamic";
    }
}

TEST_F(UIMarkManagerTest, ADynamicMarkWithoutALiveTargetHides) {
    MarkContainer* mark = manager->AddDinamicMark(nullptr, "None");
    Step();
    EXPECT_TRUE(mark->mark->Hidden()) << "no target yet";

    Transform* target = AtViewport(0.5f, 0.5f);
    mark->Target = target;
    Step();
    EXPECT_FALSE(mark->mark->Hidden());

    target->gameObject()->SetActive(false);
    Step();
    EXPECT_TRUE(mark->mark->Hidden()) << "target switched off";

    target->gameObject()->SetActive(true);
    Step();
    EXPECT_FALSE(mark->mark->Hidden());
    Destroy(target->gameObject());
    // Two steps, so that the destruction has gone through before the manager looks at the target
    // for the last time.
    Step(2);
    EXPECT_TRUE(mark->mark->Hidden()) << "target destroyed";
}

// The label is rewritten when the distance, cut to whole metres, differs from the number shown
// last. At 10.9 that number is still 10, so the marker text "kept" survives; at 9.99 it becomes 9,
// where rounding would give 10.
TEST_F(UIMarkManagerTest, TheDistanceLabelChangesOnlyWithTheWholeMetres) {
    Transform* target = MakeTarget({0, 0, 0.5f + 10.4f});
    manager->SetTargetStaticMark(target);
    Step();
    EXPECT_EQ(staticView->m_DistanceLabel->text, "10 M");

    staticView->m_DistanceLabel->text = "kept";
    target->SetPosition({0, 0, 0.5f + 10.9f});
    Step();
    EXPECT_EQ(staticView->m_DistanceLabel->text, "kept") << "still 10 whole metres";

    target->SetPosition({0, 0, 0.5f + 11.2f});
    Step();
    EXPECT_EQ(staticView->m_DistanceLabel->text, "11 M");
    target->SetPosition({0, 0, 0.5f + 9.99f});
    Step();
    EXPECT_EQ(staticView->m_DistanceLabel->text, "9 M") << "cut, not rounded";
}

TEST_F(UIMarkManagerTest, AnOpenDialogWindowHidesEveryMarkUntilItCloses) {
    GameObject* dialog = GameObject::Create("Dialog");
    manager->m_DialogWindow = dialog;
    manager->SetTargetStaticMark(AtViewport(0.5f, 0.5f));
    MarkContainer* mark = manager->AddDinamicMark(AtViewport(0.4f, 0.4f), "None");
    Step();
    EXPECT_FALSE(manager->IsCanViewMark());
    EXPECT_TRUE(staticView->Hidden());
    EXPECT_TRUE(mark->mark->Hidden());

    dialog->SetActive(false);
    Step();
    EXPECT_TRUE(manager->IsCanViewMark());
    EXPECT_FALSE(staticView->Hidden());
    EXPECT_FALSE(mark->mark->Hidden());
}

TEST_F(UIMarkManagerTest, WithoutAWindowOfItsOwnTheLevelsDialogPanelHidesTheMarks) {
    GameObject* dialogs = GameObject::Create("Dialogs");
    // The object stays off while its panel is assigned, so the dialog manager comes to life with
    // the panel already in place.
    dialogs->SetActive(false);
    auto* dialogManager = dialogs->AddComponent<Game::DialogSystem::DialogManager>();
    GameObject* panel = GameObject::Create("DialogPanel", dialogs->transform());
    dialogManager->DialogPanel = panel->AddComponent<Animator>();
    dialogs->SetActive(true);
    // The copy starts up when the dialog manager already exists, so it can pick up the panel; it
    // also takes over as the instance.
    GameObject* other = Instantiate(manager->gameObject());
    Step();
    auto* fresh = other->GetComponent<UIMarkManager>();
    ASSERT_EQ(UIMarkManager::Instance(), fresh);
    EXPECT_EQ(fresh->m_DialogWindow.Get(), panel);
    EXPECT_FALSE(fresh->IsCanViewMark());
    // No step runs before the next check, so the answer has to come from the panel's present
    // state, not from one stored earlier.
    panel->SetActive(false);
    EXPECT_TRUE(fresh->IsCanViewMark());
}

TEST_F(UIMarkManagerTest, ARemovedMarkLosesItsViewAtOnceAndItsSlotAfterTheNextStep) {
    MarkContainer* kept = manager->AddDinamicMark(AtViewport(0.5f, 0.5f), "None");
    MarkContainer* removed = manager->AddDinamicMark(AtViewport(0.4f, 0.5f), "Kill");
    // The view gets a Ref of its own because the container must not be read after the removal
    // below.
    const Ref<UIMarkViewBase> view = removed->mark;
    Step();

    manager->RemoveDinamicMarks(removed);
    ASSERT_EQ(manager->DinamicMarks().size(), 2u);
    // Clearing the slot instead of erasing it leaves the other indexes alone until the step, so
    // code that walks the list has to expect null entries.
    EXPECT_EQ(manager->DinamicMarks()[1], nullptr) << "the slot stays empty until the step";
    EXPECT_EQ(manager->DinamicMarks()[0].get(), kept);
    Step();
    EXPECT_EQ(view.Get(), nullptr) << "the view's object is destroyed";
    ASSERT_EQ(manager->DinamicMarks().size(), 1u);
    EXPECT_EQ(manager->DinamicMarks()[0].get(), kept);

    MarkContainer stranger;
    manager->RemoveDinamicMarks(&stranger);
    manager->RemoveDinamicMarks(nullptr);
    EXPECT_EQ(manager->DinamicMarks().size(), 1u);
}

TEST_F(UIMarkManagerTest, TheStaticMarkIsSwitchedOnlyWhenItsStateDiffers) {
    EXPECT_TRUE(manager->StaticMarkActive());
    manager->ActivateStaticMark(false);
    EXPECT_FALSE(staticView->gameObject()->activeSelf());
    manager->ActivateStaticMark(false);
    EXPECT_FALSE(manager->StaticMarkActive());
    manager->ActivateStaticMark(true);
    EXPECT_TRUE(staticView->gameObject()->activeSelf());

    Transform* target = MakeTarget({1, 2, 3});
    manager->SetTargetStaticMark(target);
    EXPECT_EQ(manager->TargetStaticMark(), target);

    // A manager without a view keeps what it was asked.
    manager->m_StaticMark.mark = nullptr;
    manager->ActivateStaticMark(false);
    EXPECT_FALSE(manager->StaticMarkActive());
    manager->ActivateStaticMark(true);
    EXPECT_TRUE(manager->StaticMarkActive());
}

TEST_F(UIMarkManagerTest, TheStaticMarkPulsesInRealTimeWhilePaused) {
    manager->SetTargetStaticMark(AtViewport(0.5f, 0.5f));
    // With black and white as the two ends, the red channel is the blend factor itself.
    staticView->m_ColorA = Color{0, 0, 0, 1};
    staticView->m_ColorB = Color{1, 1, 1, 1};
    Time::SetTimeScale(0);
    // Twelve steps land on the rising side of the curve and 47 on the falling side. Scaled time
    // would stand still here, so the blend must run on real time.
    Step(12);
    const float mid = staticView->IconColor().r;
    EXPECT_GT(mid, 0.1f) << "the blend moved on with the game stopped";
    Step(35);
    EXPECT_LT(staticView->IconColor().r, mid) << "past the curve's top it falls back";
    Time::SetTimeScale(1);
}

TEST_F(UIMarkManagerTest, TheManagerIsTheLastRegistered) {
    EXPECT_TRUE(UIMarkManager::InstanceExist());
    EXPECT_EQ(UIMarkManager::Instance(), manager);
    Destroy(manager->gameObject());
    // Destroy takes effect during the step; after it the instance reads as null, not as a pointer
    // to a dead manager.
    Step();
    EXPECT_FALSE(UIMarkManager::InstanceExist());
    EXPECT_EQ(UIMarkManager::Instance(), nullptr);
}

}  // namespace
