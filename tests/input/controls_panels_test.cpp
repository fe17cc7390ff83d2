#include "input/character_control_panels.h"
#include "input/controls.h"
#include "input/controls_panel_manager.h"
#include "input/joy_pad.h"
#include "input/joystick.h"
#include "input/vehicle_control_panels.h"
#include "tests/platform/engine_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

// The screens' panel switcher as the controls see it: hides the open panel, shows the new one.
class TestSwitcher : public Behaviour, public PanelSwitcher {
public:
    static void Describe(TypeBuilder<TestSwitcher>&) {}
    Animator* FirstOpen() const override { return first.Get(); }
    void OpenPanel(Animator* panel) override {
        // Counts every call, so a test can tell a request that switched nothing from one that
        // closed and reopened the same panel.
        ++opened;
        // Hiding comes before showing: if the requested panel is already the current one, it still
        // ends up active.
        if (Animator* open = current.Get()) open->gameObject()->SetActive(false);
        panel->gameObject()->SetActive(true);
        current = panel;
    }
    Ref<Animator> first;
    Ref<Animator> current;
    int opened = 0;
};

// A bare component whose enabled flag shows whether a panel has switched it on or off.
class Stick : public Behaviour {
public:
    static void Describe(TypeBuilder<Stick>&) {}
};

}  // namespace

ENGINE_TYPE(TestSwitcher, Behaviour)
ENGINE_TYPE(Stick, Behaviour)

namespace {

struct Sticks {
    Stick* aim;
    Stick* rotate;
    Stick* move;
    // The aim stick is off in both states, so Open and Closed are not opposites: with rotate on
    // and move off, both are false.
    bool Open() const { return !aim->enabled() && rotate->enabled() && move->enabled(); }
    bool Closed() const { return !aim->enabled() && !rotate->enabled() && !move->enabled(); }
};

// The level interface's controls: the character panel with its on-foot and flying sub-panels,
// and the car, motorcycle, tank, helicopter and mech panels. There is no bicycle panel.
class ControlsPanelsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        GameObject* ui = GameObject::Create("UI");
        GameObject* canvas = GameObject::Create("Canvas", ui->transform());
        GameObject* game = GameObject::Create("Game", canvas->transform());
        controls = GameObject::Create("Controls", game->transform());
        // Kept inactive while the children are built and wired, so that nothing below wakes with
        // its fields half set.
        controls->SetActive(false);
        switcher = controls->AddComponent<TestSwitcher>();

        GameObject* character = Panel("Character");
        group = character->AddComponent<SubPanelsController>();
        group->ControlsType = ControlsType::Character;
        foot = SubPanelSticks(character, "OnFoot", true);
        fly = SubPanelSticks(character, "OnFly", false);
        switcher->first = character->GetComponent<Animator>();
        // Starting with a current panel gives the first OpenPanel something to hide.
        switcher->current = switcher->first;

        GameObject* carObject = Panel("Car");
        car = carObject->AddComponent<CarControlPanel>();
        car->ControlsType = ControlsType::Car;
        carStick = GameObject::Create("Move", carObject->transform())->AddComponent<Joystick>();
        GameObject* hidden = GameObject::Create("Hidden", carObject->transform());
        hidden->SetActive(false);
        carPad = hidden->AddComponent<JoyPad>();
        // Axis names of its own keep the pad off "Horizontal", so whether that axis exists in the
        // car test depends on the joystick alone.
        carPad->HorizontalAxisName = "Horizontal_R";
        carPad->VerticalAxisName = "Vertical_R";

        GameObject* moto = Panel("Moto");
        bike = moto->AddComponent<BikeControlPanel>();
        bike->ControlsType = ControlsType::Moto;
        // In seconds; the get-out test counts its steps of 0.02 s against this.
        bike->GetInAnimationLength = 2;
        bikeStick = moto->AddComponent<Stick>();
        bike->Joysticks = {bikeStick};
        bike->GetOutButton = GameObject::Create("GetOut", moto->transform());

        GameObject* tankObject = Panel("Tank");
        tank = tankObject->AddComponent<TankControlPanel>();
        tank->ControlsType = ControlsType::Tank;

        GameObject* copterObject = Panel("Copter");
        copter = copterObject->AddComponent<HelicopterControlPanel>();
        copter->ControlsType = ControlsType::Copter;
        copterSticks = AddSticks(copterObject);
        copter->AimJoystick = copterSticks.aim;
        copter->RotatePad = copterSticks.rotate;
        copter->MoveJoystick = copterSticks.move;

        GameObject* mechObject = Panel("Mech");
        mech = mechObject->AddComponent<MechControlPanel>();
        mech->ControlsType = ControlsType::Mech;
        mech->RotateLeft = GameObject::Create("TurnLeft", mechObject->transform());
        mech->RotateRight = GameObject::Create("TurnRight", mechObject->transform());

        // The manager is added after the panels, and the activation below wakes it with all of
        // them present.
        manager = controls->AddComponent<ControlsPanelManager>();
        controls->SetActive(true);
    }

    GameObject* Panel(const char* name) {
        GameObject* panel = GameObject::Create(name, controls->transform());
        panel->AddComponent<Animator>();
        // Each panel starts hidden, so its own components wake only when it is first opened.
        panel->SetActive(false);
        return panel;
    }

    static Sticks AddSticks(GameObject* panel) {
        // The order is aim, rotate, move, as the fields of Sticks are declared; all three have one
        // type, so a swap would still compile.
        return {panel->AddComponent<Stick>(), panel->AddComponent<Stick>(), panel->AddComponent<Stick>()};
    }

    Sticks SubPanelSticks(GameObject* character, const char* name, bool shown) {
        GameObject* object = GameObject::Create(name, character->transform());
        object->SetActive(shown);
        auto* panel = object->AddComponent<SubCharacterPanel>();
        const Sticks sticks = AddSticks(object);
        panel->AimJoystick = sticks.aim;
        panel->RotatePad = sticks.rotate;
        panel->MoveJoystick = sticks.move;
        // The position in this list is the sub-panel's index: OnFoot is added first and gets 0,
        // OnFly gets 1. The group must therefore exist before the first call.
        group->ControlPanels.emplace_back(object);
        return sticks;
    }

    GameObject* controls = nullptr;
    TestSwitcher* switcher = nullptr;
    SubPanelsController* group = nullptr;
    Sticks foot{}, fly{}, copterSticks{};
    CarControlPanel* car = nullptr;
    Joystick* carStick = nullptr;
    JoyPad* carPad = nullptr;
    BikeControlPanel* bike = nullptr;
    Stick* bikeStick = nullptr;
    TankControlPanel* tank = nullptr;
    HelicopterControlPanel* copter = nullptr;
    MechControlPanel* mech = nullptr;
    ControlsPanelManager* manager = nullptr;
    LogCapture log;
};

TEST_F(ControlsPanelsTest, WakeRegistersThePanelsButNotTheSubPanelsAndOpensTheFirst) {
    EXPECT_EQ(ControlsPanelManager::Instance(), manager);
    EXPECT_EQ(manager->ActivePanel(), group);
    EXPECT_EQ(manager->GetControlPanel(ControlsType::Moto), bike->transform());
    EXPECT_EQ(manager->GetControlPanel(ControlsType::Bike), nullptr);
    // The on-foot sub-panel is reached by its index within the character group, not by a kind of
    // its own.
    EXPECT_EQ(manager->GetControlPanel(ControlsType::OnFoot), nullptr);
    // A panel registers itself when it wakes: when its object is first shown.
    EXPECT_EQ(TankControlPanel::Instance(), nullptr);
    Controls::SetControlsByType(ControlsType::Tank);
    EXPECT_EQ(TankControlPanel::Instance(), tank);
    Controls::SetControlsByType(ControlsType::Mech);
    EXPECT_EQ(MechControlPanel::Instance(), mech);
}

TEST_F(ControlsPanelsTest, VehicleKindsOpenTheirPanelsAndKindsWithoutOneChangeNothing) {
    // The cases run in order on one manager, so a kind without a panel expects the panel the case
    // before it left open. Boat, Plane, Any and None come after Mech and so expect mech.
    const struct {
        VehicleType vehicle;
        ControlPanel* opens;
    } cases[] = {
        {VehicleType::Car, car},
        {VehicleType::Motorbike, bike}, {VehicleType::Tank, tank},  {VehicleType::Copter, copter},
        {VehicleType::Mech, mech},      {VehicleType::Boat, mech},  {VehicleType::Plane, mech},
        {VehicleType::Any, mech},       {VehicleType::None, mech},
    };
    for (const auto& c : cases) {
        Controls::SetControlsByVehicle(c.vehicle);
        EXPECT_EQ(manager->ActivePanel(), c.opens) << static_cast<int>(c.vehicle);
        EXPECT_TRUE(c.opens->gameObject()->activeSelf());
    }
    // Nine requests but five switches, one each for car, motorbike, tank, copter and mech.
    EXPECT_EQ(switcher->opened, 5);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ControlsPanelsTest, AKindWithoutAPanelIsReportedAndTheOpenPanelStays) {
    Controls::SetControlsByVehicle(VehicleType::Bicycle);
    EXPECT_EQ(manager->ActivePanel(), group);
    // Unlike a boat or a plane, which pass silently, a bicycle does ask for a kind of panel, and
    // finding none registered is logged.
    EXPECT_TRUE(log.Contains(LogType::Error, "no control panel of kind 8"));
    EXPECT_EQ(switcher->opened, 0);
}

TEST_F(ControlsPanelsTest, SwitchingToTheOpenKindNeitherClosesNorReopens) {
    Controls::SetControlsByType(ControlsType::Copter);
    // Without this the check below would prove nothing, since a rotate pad that was never on would
    // read as off too.
    ASSERT_TRUE(copterSticks.Open());
    copterSticks.rotate->SetEnabled(false);  // an OnOpen would switch it back on
    Controls::SetControlsByType(ControlsType::Copter);
    EXPECT_FALSE(copterSticks.rotate->enabled());
    EXPECT_EQ(switcher->opened, 1);
}

TEST_F(ControlsPanelsTest, ASubPanelFromAVehicleClosesTheVehicleOpensTheCharacterThenTheSubPanel) {
    Controls::SetControlsByType(ControlsType::Copter);
    // Index 1 is the flying sub-panel, so the on-foot one, shown since the setup, has to close as
    // well.
    Controls::SetControlsSubPanel(ControlsType::Character, 1);
    EXPECT_TRUE(copterSticks.Closed());
    EXPECT_FALSE(copter->gameObject()->activeSelf());
    EXPECT_EQ(manager->ActivePanel(), group);
    EXPECT_FALSE(foot.aim->gameObject()->activeSelf());
    EXPECT_TRUE(fly.aim->gameObject()->activeSelf());
    EXPECT_TRUE(foot.Closed());
    EXPECT_TRUE(fly.Open());
    EXPECT_EQ(group->currentPanelIndex, 1);

    fly.rotate->SetEnabled(false);  // a second opening would switch it back on
    Controls::SetControlsSubPanel(ControlsType::Character, 1);
    EXPECT_FALSE(fly.rotate->enabled());
    Controls::SetControlsSubPanel(ControlsType::Character, 2);  // one past the sub-panels
    // The group holds indices 0 and 1, so a request for 2 is dropped and the flying sub-panel
    // stays open.
    EXPECT_EQ(group->currentPanelIndex, 1);
    EXPECT_TRUE(fly.aim->gameObject()->activeSelf());
}

TEST_F(ControlsPanelsTest, TheGetOutButtonWaitsForTheGetInAnimationAndAnExitDropsThePendingShowing) {
    GameObject* button = bike->GetOutButton.Get();
    // Created active, so it is hidden here to make its later showing visible to the test.
    button->SetActive(false);
    Controls::SetControlsByType(ControlsType::Moto);
    EXPECT_TRUE(bikeStick->enabled());
    Step(50, 0.02);  // 1 s of the 2 s get-in
    EXPECT_FALSE(button->activeSelf());
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    EXPECT_FALSE(bikeStick->enabled());
    EXPECT_FALSE(button->activeSelf());
    // Another 2 s makes 3 s since the get-in began, so a showing still pending from it would have
    // fired at 2 s.
    Step(100, 0.02);  // past where the first get-in would have ended
    EXPECT_FALSE(button->activeSelf());

    Controls::SetControlsByType(ControlsType::Moto);
    // The second get-in waits its full time again: 99 steps are 1.98 s, still hidden, and two more
    // make 2.02 s. Stopping on either side avoids depending on rounding at exactly 2 s.
    Step(99, 0.02);
    EXPECT_FALSE(button->activeSelf());
    Step(2, 0.02);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(ControlsPanelsTest, TheCarPanelSwitchesEveryStickAndPadBelowIt) {
    // Both start switched off, so finding them on afterwards is the panel's doing.
    carStick->SetEnabled(false);
    carPad->SetEnabled(false);
    Controls::SetControlsByVehicle(VehicleType::Car);
    EXPECT_TRUE(carStick->enabled());
    EXPECT_TRUE(carPad->enabled());  // on a hidden object too
    EXPECT_TRUE(VirtualInput::AxisExists("Horizontal"));
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    EXPECT_FALSE(carStick->enabled());
    EXPECT_FALSE(carPad->enabled());
    // The axis goes with its joystick: closing the panel disables the stick, which takes
    // "Horizontal" away without an error.
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal"));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ControlsPanelsTest, TheMechPanelHidesItsTurnButtonsWhenItCloses) {
    Controls::SetControlsByType(ControlsType::Mech);
    mech->EnableToSideRotationButtons();
    EXPECT_TRUE(mech->RotateLeft->activeSelf());
    EXPECT_TRUE(mech->RotateRight->activeSelf());
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    // activeSelf reads the button's own flag, so the hidden panel above it cannot account for the
    // result.
    EXPECT_FALSE(mech->RotateLeft->activeSelf());
    EXPECT_FALSE(mech->RotateRight->activeSelf());
}

TEST_F(ControlsPanelsTest, AFirstOpenThatIsNeitherAPanelNorASwitcherIsAnError) {
    GameObject* plain = GameObject::Create("Plain");
    // Replaced after the manager has woken, so only the direct lookup below meets this object,
    // which carries an Animator and nothing else.
    switcher->first = plain->AddComponent<Animator>();
    EXPECT_THROW(manager->GetControlPanel(switcher), std::invalid_argument);
    EXPECT_TRUE(log.Contains(LogType::Log, "Check this GameObject for having 'ControlPanel' or 'MenuPanelManager' component."));
}

// An empty scene, with neither a manager nor a panel to register itself.
class NoPanelsTest : public engine::testing::EngineTest {};

TEST_F(NoPanelsTest, WithoutControlsTheFrontSwitchesNothingAndThePanelSingletonsReportTheirAbsence) {
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    EXPECT_EQ(ControlsPanelManager::Instance(), nullptr);
    // The tank panel answers null when absent, while the mech and helicopter panels throw; callers
    // have to handle each accordingly.
    EXPECT_EQ(TankControlPanel::Instance(), nullptr);
    try {
        MechControlPanel::Instance();
        // Reached only if nothing was thrown; the catch is written out so that the message can be
        // compared too.
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "MechControlPanel is not initialized");
    }
    try {
        HelicopterControlPanel::Instance();
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "HelicopterControlPanel is not initialized");
    }
}

}  // namespace
