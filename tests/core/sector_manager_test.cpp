/*
 * Checks how a world position becomes a sector index, which sectors count as active around the
 * viewer, and what listeners hear when the viewer changes sector. The tests place a tagged camera
 * and a manager in the scene, move the camera by hand and step physics so that the manager's
 * periodic update runs. Expected lists are compared in order, so they also fix the order in which
 * sectors are gathered. The camera has to exist before the manager wakes, and enough fixed steps
 * must pass before a crossing is noticed.
 */
#include "core/sector_manager.h"

#include "platform/engine_test_support.h"
#include "platform/render.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using Game::GlobalComponent::SectorManager;

namespace {

using Sectors = std::vector<int>;

// The default grid (10 x 10 sectors of 100) at the origin, viewed by a main camera.
class SectorManagerTest : public engine::testing::EngineTest {
protected:
    // Fly and the step counts below rely on this 0.02 s, which makes the 2 s period of a resting
    // viewer 100 fixed steps long.
    void SetUp() override { Time::SetFixedDeltaTime(0.02f); }

    // The camera first, so that the manager finds it when it wakes.
    SectorManager* Make(Vector3 viewerAt, Vector3 managerAt = Vector3::zero) {
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        viewer = camera->transform();
        viewer->SetPosition(viewerAt);
        GameObject* holder = GameObject::Create("Sectors");
        holder->transform()->SetPosition(managerAt);
        return holder->AddComponent<SectorManager>();
    }

    // Records every report, in the order the listeners hear them.
    void Listen(SectorManager& grid) {
        // A span owns no memory, so each report copies the indices before the listener returns.
        grid.AddOnActivateListener([this](std::span<const int> s) { reports.push_back({true, Sectors(s.begin(), s.end())}); });
        grid.AddOnDeactivateListener([this](std::span<const int> s) { reports.push_back({false, Sectors(s.begin(), s.end())}); });
    }

    // Moves the viewer along `velocity` for `seconds`, one physics step per frame.
    void Fly(Vector3 velocity, float seconds) {
        // Adding 0.5 rounds to the nearest step: 2.2 / 0.02 may land just under 110 in floating
        // point, and plain truncation would then lose a step.
        const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < steps; ++i) {
            viewer->SetPosition(viewer->position() + velocity * 0.02f);
            Step(1, 0.02);
        }
    }

    struct Report {
        bool activated;
        Sectors sectors;
    };
    Transform* viewer = nullptr;
    std::vector<Report> reports;
};

TEST_F(SectorManagerTest, PositionsMapToSectorsAcrossTheGrid) {
    SectorManager* grid = Make({0, 0, 0});
    struct Case {
        Vector3 position;
        int sector;
    };
    // The index is row * 10 + column, counted from the corner at (-500, -500): (-100, 250) lies in
    // column 4 and row 7, which gives 74. Height plays no part, and the lower edges belong to the
    // grid while the upper edges do not.
    const Case cases[] = {
        {{-500, 0, -500}, 0}, {{499, 0, 499}, 99}, {{-100, 0, 250}, 74}, {{-0.01f, 7, 0}, 54},
        {{0, -3, 0}, 55},     {{500, 0, 0}, -1},   {{0, 0, 500}, -1},
    };
    LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(grid->GetSector(c.position), c.sector) << c.position.x << ", " << c.position.z;
    EXPECT_EQ(log.Count(LogType::Error), 0) << "the far edge is off the grid without a log";

    for (Vector3 outside : {Vector3(-500.5f, 0, 0), Vector3(0, 0, -501), Vector3(600, 0, 0), Vector3(0, 0, 700)}) {
        log.Clear();
        EXPECT_EQ(grid->GetSector(outside), -1);
        EXPECT_TRUE(log.Contains(LogType::Error, "Out of sector net"));
    }
}

TEST_F(SectorManagerTest, TheGridIsCentredOnTheManagerAndSizedByItsFields) {
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    GameObject* holder = GameObject::Create("Sectors");
    holder->transform()->SetPosition({100, 5, -40});
    holder->transform()->SetRotation(Quaternion::Euler(0, 45, 0));  // ignored
    SectorManager* grid = holder->AddComponent<SectorManager>();
    grid->SectorLineCount = 4;
    grid->SectorSize = 10;

    // Four sectors of 10 span 40, so the corners lie 20 either side of (100, -40), and the
    // manager's height of 5 carries through. Setting the fields after AddComponent is enough for
    // these queries.
    EXPECT_EQ(grid->StartPoint(), Vector3(80, 5, -60));
    EXPECT_EQ(grid->EndPoint(), Vector3(120, 5, -20));
    EXPECT_EQ(grid->SectorCount(), 16);
    EXPECT_EQ(grid->GetSector({80, 0, -60}), 0);
    EXPECT_EQ(grid->GetSector({119.9f, 0, -20.1f}), 15);
    EXPECT_EQ(grid->GetSector({95, 0, -45}), 1 + 1 * 4);
    EXPECT_EQ(grid->GetSectorCenter(6), Vector3(105, 5, -45));
}

TEST_F(SectorManagerTest, AroundSectorsListNeighboursColumnByColumnThenTheSectorItself) {
    SectorManager* grid = Make({0, 0, 0});
    EXPECT_EQ(grid->GetAroundSectors(0), (Sectors{10, 1, 11, 0}));
    // Sector 5 sits on the first row: column 4 gives 4 and 14, column 5 gives 15, column 6 gives 6
    // and 16, and 5 itself closes the list.
    EXPECT_EQ(grid->GetAroundSectors(5), (Sectors{4, 14, 15, 6, 16, 5}));
    EXPECT_EQ(grid->GetAroundSectors(55), (Sectors{44, 54, 64, 45, 65, 46, 56, 66, 55}));
    EXPECT_EQ(grid->GetAroundSectors(99), (Sectors{88, 98, 89, 99}));
    EXPECT_EQ(grid->GetAroundSectors(90), (Sectors{80, 81, 91, 90}));
    // Sector 49 ends its row, so 50, the next index but at the far side of the grid, must not
    // appear as a neighbour.
    EXPECT_EQ(grid->GetAroundSectors(49), (Sectors{38, 48, 58, 39, 59, 49}));
    EXPECT_TRUE(grid->GetAroundSectors(-1).empty());
    EXPECT_TRUE(grid->GetAroundSectors(100).empty());
}

TEST_F(SectorManagerTest, CoordinatesIndicesAndDistances) {
    SectorManager* grid = Make({0, 0, 0});
    EXPECT_EQ(grid->SectorByCoords(3, 7), 73);
    EXPECT_EQ(grid->SectorByCoords(-1, 0), -1);
    EXPECT_EQ(grid->SectorByCoords(0, 10), -1);
    // By arithmetic alone (10, 0) would become 10, the first sector of the next row, so the column
    // needs its own range check.
    EXPECT_EQ(grid->SectorByCoords(10, 0), -1);
    int x = 0, z = 0;
    grid->GetSectorCoords(73, x, z);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(z, 7);
    EXPECT_FLOAT_EQ(grid->DistanceInSectors(0, 34), 5.0f);  // (0, 0) to (4, 3)
    EXPECT_FLOAT_EQ(grid->DistanceInSectors(55, 55), 0.0f);
    EXPECT_EQ(grid->GetSectorCenter(0), Vector3(-450, 0, -450));
    EXPECT_EQ(grid->GetSectorCenter(99), Vector3(450, 0, 450));
}

TEST_F(SectorManagerTest, WakingTakesTheViewersSectorAndItsNeighboursWithoutReporting) {
    SectorManager* grid = Make({50, 0, 50});
    Listen(*grid);
    EXPECT_EQ(grid->viewerSector(), 55);
    // The neighbour list already ends with 55 and the viewer's sector is appended after it, so 55
    // appears twice and the list has ten entries.
    EXPECT_EQ(grid->GetAllActiveSectors(), (Sectors{44, 54, 64, 45, 65, 46, 56, 66, 55, 55}));
    Sectors appended{7};
    grid->GetAllActiveSectorsNonAlloc(appended);
    EXPECT_EQ(appended.size(), 11u);
    EXPECT_EQ(appended.front(), 7);
    Step(1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SectorManagerTest, ActiveSectorMembership) {
    SectorManager* grid = Make({50, 0, 50});
    EXPECT_TRUE(grid->IsInActiveSector({50, 0, 50}));
    EXPECT_TRUE(grid->IsInActiveSector({-60, 0, 150}));   // 64, a neighbour
    EXPECT_FALSE(grid->IsInActiveSector({250, 0, 50}));   // 57
    EXPECT_FALSE(grid->IsInActiveSector({-450, 0, -450}));
    LogCapture log;
    EXPECT_FALSE(grid->IsInActiveSector({900, 0, 0}));
}

TEST_F(SectorManagerTest, AViewerOffTheGridMakesEveryPositionOffTheGridActive) {
    LogCapture log;
    SectorManager* grid = Make({900, 0, 0});
    EXPECT_EQ(grid->viewerSector(), -1);
    EXPECT_EQ(grid->GetAllActiveSectors(), (Sectors{-1}));
    // Both the viewer and this position map to -1, so the membership check finds a match although
    // they lie on opposite sides of the grid.
    EXPECT_TRUE(grid->IsInActiveSector({-900, 0, 0}));
    EXPECT_FALSE(grid->IsInActiveSector({0, 0, 0}));
}

TEST_F(SectorManagerTest, CrossingIntoASectorReportsTheNewAndTheDroppedSectors) {
    SectorManager* grid = Make({-5, 0, 50});  // 54
    Listen(*grid);
    Step(1);  // the first update, at rest
    viewer->SetPosition({5, 0, 50});  // 55
    Step(105);  // the next update, 2 s later
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].activated);
    // The blocks around 54 and 55 share columns 4 and 5, so only column 6 is new and only column 3
    // is dropped. The activation report comes before the deactivation one.
    EXPECT_EQ(reports[0].sectors, (Sectors{46, 56, 66}));
    EXPECT_FALSE(reports[1].activated);
    EXPECT_EQ(reports[1].sectors, (Sectors{43, 53, 63}));
    EXPECT_EQ(grid->viewerSector(), 55);
    EXPECT_FALSE(grid->IsInActiveSector({-150, 0, 50}));
    EXPECT_TRUE(grid->IsInActiveSector({150, 0, 50}));
}

TEST_F(SectorManagerTest, StayingInsideASectorReportsNothing) {
    SectorManager* grid = Make({10, 0, 10});
    Listen(*grid);
    Fly({4, 0, 4}, 20);  // (90, 90): still 55
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(grid->viewerSector(), 55);
}

TEST_F(SectorManagerTest, AFastViewerAlsoActivatesTheBlockAhead) {
    SectorManager* grid = Make({-95, 0, 50});  // 54
    Listen(*grid);
    Fly({20, 0, 0}, 5.5f);  // crosses into 55 at 4.75 s
    ASSERT_GE(reports.size(), 2u);
    // Around 55 the new sectors are 46, 56 and 66, and the block around 56, the next sector along
    // the flight, adds 47, 57 and 67. That column 6 is still new here shows that no block ahead
    // was taken while the viewer was inside 54.
    EXPECT_EQ(reports[0].sectors, (Sectors{46, 56, 66, 47, 57, 67}));
    EXPECT_EQ(reports[1].sectors, (Sectors{43, 53, 63}));
    EXPECT_TRUE(grid->IsExtraSectors());
    EXPECT_FLOAT_EQ(grid->DynamicSectorSize(), 200);
    EXPECT_TRUE(grid->IsInActiveSector({250, 0, 50}));  // 57, ahead
}

TEST_F(SectorManagerTest, AFastDiagonalViewerTakesTheDiagonalBlock) {
    SectorManager* grid = Make({-60, 0, -60});  // 44
    Listen(*grid);
    // The crossing comes after 60 / 14, about 4.3 s. Sectors shared by the blocks around 55 and
    // 66, such as 56 and 65, are reported once.
    Fly({14, 0, 14}, 6);  // about 19.8 units/s; crosses into 55
    ASSERT_GE(reports.size(), 1u);
    // Around 55, then the new ones around 66.
    EXPECT_EQ(reports[0].sectors, (Sectors{64, 65, 46, 56, 66, 75, 76, 57, 67, 77}));
}

TEST_F(SectorManagerTest, LeavingTheGridFastActivatesNothingAndDropsEverything) {
    LogCapture log;
    SectorManager* grid = Make({455, 0, -450});  // 9, on the east edge
    Listen(*grid);
    Fly({20, 0, 0}, 4.5f);  // off the grid at 2.25 s
    ASSERT_GE(reports.size(), 2u);
    // The activation listener is called even when nothing was activated, so listeners must accept
    // an empty list.
    EXPECT_TRUE(reports[0].sectors.empty()) << "no block ahead of sector -1";
    EXPECT_EQ(reports[1].sectors, (Sectors{8, 18, 19, 9}));
    EXPECT_EQ(grid->viewerSector(), -1);
    EXPECT_GE(log.Count(LogType::Error), 2) << "every update off the grid logs";
    EXPECT_TRUE(log.Contains(LogType::Error, "Out of sector net"));
}

struct PeriodCase {
    float speed;
    float period;
};

class SectorPeriodTest : public SectorManagerTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(SectorPeriodTest, ThePeriodShortensWithTheViewersSpeed) {
    SectorManager* grid = Make({-90, 0, 10});
    // At most 33 units are covered, from x -90 to -57, so the viewer stays in sector 54 and no
    // crossing disturbs the measurement.
    Fly({GetParam().speed, 0, 0}, 2.2f);  // the second update measures the speed
    EXPECT_NEAR(grid->updatePeriod(), GetParam().period, 0.01f);
}

// Below 0.1 units/s the viewer counts as standing still.
INSTANTIATE_TEST_SUITE_P(Speeds, SectorPeriodTest,
                         ::testing::Values(PeriodCase{0, 2}, PeriodCase{0.05f, 2}, PeriodCase{5, 1}, PeriodCase{15, 0.5f}));

TEST_F(SectorManagerTest, TheFirstUpdateMeasuresFromWhereTheViewerWoke) {
    // Measuring from the origin instead would turn this start into a jump of about 424 units in
    // one step, and so into a short period.
    SectorManager* grid = Make({300, 0, 300});
    Step(1);
    EXPECT_FLOAT_EQ(grid->updatePeriod(), 2.0f);
    EXPECT_FALSE(grid->IsExtraSectors());
}

TEST_F(SectorManagerTest, ADebugManagerKeepsTheLastReports) {
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    viewer = camera->transform();
    viewer->SetPosition({-5, 0, 50});
    GameObject* holder = GameObject::Create("Sectors");
    // While the holder is inactive the manager does not wake, so IsDebug is already set when it
    // does.
    holder->SetActive(false);
    SectorManager* grid = holder->AddComponent<SectorManager>();
    grid->IsDebug = true;
    holder->SetActive(true);
    Step(1);
    viewer->SetPosition({5, 0, 50});
    Step(105);
    EXPECT_EQ(grid->debugActiveSectors(), (Sectors{46, 56, 66}));
    EXPECT_EQ(grid->debugDeactiveSectors(), (Sectors{43, 53, 63}));
}

TEST_F(SectorManagerTest, AFailingListenerIsLoggedAndTheOthersStillHear) {
    SectorManager* grid = Make({-5, 0, 50});
    // Registered before the recording listeners, so its exception comes first and would silence
    // them if it ended the round.
    grid->AddOnActivateListener([](std::span<const int>) { throw std::runtime_error("listener broke"); });
    Listen(*grid);
    LogCapture log;
    Step(1);
    viewer->SetPosition({5, 0, 50});
    Step(105);
    EXPECT_TRUE(log.Contains(LogType::Exception, "listener broke"));
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(grid->viewerSector(), 55);
}

TEST_F(SectorManagerTest, AListenerWhoseOwnerIsGoneIsDropped) {
    SectorManager* grid = Make({-5, 0, 50});
    GameObject* owner = GameObject::Create("Owner");
    int heard = 0;
    grid->AddOnActivateListener([&](std::span<const int>) { ++heard; }, owner);
    Destroy(owner);
    Step(1);
    viewer->SetPosition({5, 0, 50});
    Step(105);
    EXPECT_EQ(heard, 0);
}

TEST_F(SectorManagerTest, TheFirstManagerWinsAndTheInstanceIsRequired) {
    EXPECT_THROW(
        {
            try {
                SectorManager::Instance();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "SectorManager is not initialized");
                throw;
            }
        },
        std::runtime_error);
    SectorManager* first = Make({50, 0, 50});
    SectorManager* second = GameObject::Create("More")->AddComponent<SectorManager>();
    EXPECT_EQ(&SectorManager::Instance(), first);
    EXPECT_EQ(second->updatePeriod(), 0.0f) << "the newcomer has no tick";
    EXPECT_EQ(second->viewerSector(), -1);
    Destroy(first->gameObject());
    // The destruction takes effect during this step, and the second manager does not take the
    // first one's place afterwards.
    Step(1);
    EXPECT_THROW(SectorManager::Instance(), std::runtime_error);
}

}  // namespace
