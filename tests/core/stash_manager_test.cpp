/*
 * Checks that StashManager switches scene objects on and off with the grid sector they stand in.
 * The fixture prepares a camera as the viewer, a 4 by 4 SectorManager and a stash on an inactive
 * holder. A test first adds its objects through Managed, then calls Begin to wake the managers,
 * and then moves the viewer and looks at what is active. That order matters, because the stash
 * reads its object list once, at the start, and sorts the objects by sector there. The remaining
 * tests cover positions off the grid, destroyed parts, a missing grid and loading from JSON.
 */
#include "core/sector_manager.h"
#include "core/stash_manager.h"
#include "platform/json.h"

#include "platform/engine_test_support.h"
#include "platform/render.h"

#include <string>
#include <vector>

using namespace engine;
using Game::GlobalComponent::SectorManager;
using Game::GlobalComponent::StashManager;

namespace {

std::vector<std::string>& Enables() {
    // A function-local static is shared by the Marker objects and the tests. It outlives a single
    // test, so SetUp has to empty it.
    static std::vector<std::string> enables;
    return enables;
}

// Notes each time its object is switched on.
class Marker : public Behaviour {
public:
    void OnEnable() override { Enables().push_back(name()); }
};

}  // namespace

ENGINE_TYPE(Marker, engine::Behaviour)

namespace {

// A 4 x 4 grid of 10-unit sectors at the origin (x, z in [-20, 20)); sector (x, z) has its
// centre at (-15 + 10 x, -15 + 10 z). The viewer starts in sector 0, so 0, 1, 4 and 5 are active.
class StashManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        Enables().clear();
        GameObject* camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        viewer = camera->transform();
        // The viewer is in place before the grid wakes, so the first set of active sectors is
        // already the one around sector 0.
        viewer->SetPosition(Center(0));

        GameObject* holder = GameObject::Create("Managers");
        // Keeping the holder off delays both managers until Begin, which gives a test time to fill
        // ObjectsToManage.
        holder->SetActive(false);
        grid = holder->AddComponent<SectorManager>();
        grid->SectorLineCount = 4;
        grid->SectorSize = 10;
        stash = holder->AddComponent<StashManager>();
        city = GameObject::Create("City");
        stash->RootCity = city;
    }

    static Vector3 Center(int sector) {
        // The remainder picks the column and the integer division the row. Sector 10 gives column
        // 2 and row 2, so x and z are both -15 + 20 = 5.
        return {-15.0f + 10.0f * static_cast<float>(sector % 4), 0, -15.0f + 10.0f * static_cast<float>(sector / 4)};
    }

    GameObject* Managed(const std::string& name, Vector3 position, bool active = true) {
        GameObject* object = GameObject::Create(name, city->transform());
        object->transform()->SetPosition(position);
        object->AddComponent<Marker>();
        object->SetActive(active);
        // Has to happen before Begin; an entry added after the stash has read its list would not
        // be sorted into a sector.
        stash->ObjectsToManage.emplace_back(object);
        return object;
    }

    // Wakes the managers and lets the stash start.
    void Begin() {
        grid->gameObject()->SetActive(true);
        Step(1);
    }

    // Puts the viewer in another sector and waits for the grid's next update.
    void MoveViewerTo(int sector) {
        viewer->SetPosition(Center(sector));
        Step(105);
    }

    Transform* viewer = nullptr;
    SectorManager* grid = nullptr;
    StashManager* stash = nullptr;
    GameObject* city = nullptr;
};

TEST_F(StashManagerTest, AtStartObjectsAreOnInActiveSectorsAndOffElsewhere) {
    // Near and Far are authored opposite to what their sectors call for, so the start has to
    // switch both of them.
    GameObject* near = Managed("Near", Center(5), false);  // authored off, in an active sector
    GameObject* far = Managed("Far", Center(15));           // authored on, far away
    GameObject* edge = Managed("Edge", Center(4));
    Begin();
    EXPECT_TRUE(near->activeSelf());
    EXPECT_FALSE(far->activeSelf());
    EXPECT_TRUE(edge->activeSelf());
    EXPECT_TRUE(stash->ObjectsToManage.empty()) << "the list is dropped once read";
    EXPECT_EQ(stash->ObjectsInSector(5), 1);
    EXPECT_EQ(stash->ObjectsInSector(15), 1);
    // A sector without objects reports zero and needs no entry of its own.
    EXPECT_EQ(stash->ObjectsInSector(2), 0);
}

TEST_F(StashManagerTest, SectorsSwitchTheirObjectsAsTheViewerMoves) {
    GameObject* start = Managed("Start", Center(0));
    GameObject* ahead = Managed("Ahead", Center(10), false);
    // Sector 5 belongs to the active set around 0 and to the one around 10, so this object stays
    // on through both moves.
    GameObject* middle = Managed("Middle", Center(5));
    Begin();
    EXPECT_FALSE(ahead->activeSelf());

    MoveViewerTo(10);  // active: 5, 6, 7, 9, 10, 11, 13, 14, 15
    EXPECT_FALSE(start->activeSelf());
    EXPECT_TRUE(ahead->activeSelf());
    EXPECT_TRUE(middle->activeSelf());

    MoveViewerTo(0);
    EXPECT_TRUE(start->activeSelf());
    EXPECT_FALSE(ahead->activeSelf());
    EXPECT_TRUE(middle->activeSelf());
}

TEST_F(StashManagerTest, ObjectsOfOneSectorAreSwitchedTogetherInListOrder) {
    Managed("B", Center(15) + Vector3(1, 0, 0));
    Managed("A", Center(15) + Vector3(-1, 0, 2));
    Managed("C", Center(14));
    Begin();
    // Drops the names noted while the objects were created and the stash started, leaving those
    // from the move.
    Enables().clear();
    MoveViewerTo(15);  // newly active in set order: 10, 14, 11, 15
    // Sector 14 comes before 15 in the order above, so C is first although it was added last.
    // Within sector 15 the list order decides, which puts B before A whatever their names or
    // positions.
    EXPECT_EQ(Enables(), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(StashManagerTest, AnObjectOutsideTheGridKeepsItsStartState) {
    LogCapture log;
    // The grid ends at 20 on x, so both objects fall outside it. They are logged as errors and
    // filed together under sector -1, which is why the count at the end is 2.
    GameObject* awayOn = Managed("AwayOn", {100, 0, 0});
    GameObject* awayOff = Managed("AwayOff", {-100, 0, 0}, false);
    Begin();
    EXPECT_TRUE(log.Contains(LogType::Error, "Out of sector net"));
    EXPECT_FALSE(awayOn->activeSelf()) << "sector -1 is not active while the viewer is on the grid";
    awayOn->SetActive(true);  // the grid never reports -1, so nothing switches it back
    MoveViewerTo(15);
    MoveViewerTo(0);
    EXPECT_TRUE(awayOn->activeSelf());
    EXPECT_FALSE(awayOff->activeSelf());
    EXPECT_EQ(stash->ObjectsInSector(-1), 2);
}

TEST_F(StashManagerTest, AnObjectIsAssignedByWhereItStoodAtStart) {
    GameObject* mover = Managed("Mover", Center(0));
    Begin();
    // Moving the object does not file it again. Sector 15 becomes active with the object standing
    // in it, but sector 0, where it was filed, goes inactive and switches it off.
    mover->transform()->SetPosition(Center(15));
    MoveViewerTo(15);
    EXPECT_FALSE(mover->activeSelf()) << "it still belongs to sector 0";
}

TEST_F(StashManagerTest, DestroyedAndEmptyEntriesAreSkipped) {
    GameObject* gone = Managed("Gone", Center(15));
    GameObject* kept = Managed("Kept", Center(15));
    // Two kinds of gap are tried: an entry that is null when the list is read, and an object
    // destroyed after it was filed.
    stash->ObjectsToManage.emplace_back(nullptr);
    Begin();
    Destroy(gone);
    Step(1);
    MoveViewerTo(15);
    EXPECT_TRUE(kept->activeSelf());
    // Gone was filed in this sector too, but the count leaves out destroyed objects.
    EXPECT_EQ(stash->ObjectsInSector(15), 1);
}

TEST_F(StashManagerTest, AGoneStashNoLongerListens) {
    GameObject* object = Managed("Object", Center(15));
    Begin();
    // Removes the stash component alone, so the grid keeps running and still reports sector 15
    // when the viewer arrives.
    Destroy(stash);
    Step(1);
    LogCapture log;
    MoveViewerTo(15);
    EXPECT_FALSE(object->activeSelf());
    // An exception here would mean that the grid had called into the destroyed stash.
    EXPECT_EQ(log.Count(LogType::Exception), 0);
}

TEST_F(StashManagerTest, TheInstanceIsTheFirstToWakeThenTheFirstInTheScene) {
    Begin();
    StashManager* second = GameObject::Create("Second")->AddComponent<StashManager>();
    EXPECT_EQ(StashManager::Instance(), stash);
    // Takes the first stash and the grid beside it away. The instance then has to be found again
    // among the stashes left in the scene.
    Destroy(stash->gameObject());
    Step(1);
    EXPECT_EQ(StashManager::Instance(), second);
}

TEST_F(StashManagerTest, WithoutAGridTheStartFailsLoudly) {
    GameObject* lone = GameObject::Create("Lone");
    lone->SetActive(false);
    lone->AddComponent<StashManager>();
    LogCapture log;
    // Begin is not called, so the fixture's own grid is still asleep on its inactive holder and
    // this stash wakes without one. The failure is caught by the log and does not escape from
    // Step.
    lone->SetActive(true);
    Step(1);
    EXPECT_TRUE(log.Contains(LogType::Exception, "SectorManager is not initialized"));
}

TEST_F(StashManagerTest, ManagedListsComeFromSceneFiles) {
    // The managers refer to root, lamp and bin before those objects appear in the text, so the
    // references have to be resolved after the whole tree is read.
    const Json scene = Json::parse(R"({
        "name": "City", "children": [
            {"name": "Managers", "components": [
                {"type": "SectorManager", "SectorLineCount": 4, "SectorSize": 10},
                {"type": "StashManager", "RootCity": {"ref": "root"}, "ObjectsToManage": [{"ref": "lamp"}, {"ref": "bin"}]}]},
            {"name": "Root", "id": "root", "children": [
                {"name": "Lamp", "id": "lamp", "active": false, "position": [-15, 0, -15]},
                {"name": "Bin", "id": "bin", "active": true, "position": [15, 0, 15]}]}]})");
    GameObject* prefab = runtime.CreateTemplate(scene, "city");
    const StashManager* stashed = prefab->GetComponentInChildren<StashManager>(true);
    ASSERT_NE(stashed, nullptr);
    // The template has not started, so its list is still full, and in the order written in the
    // JSON.
    ASSERT_EQ(stashed->ObjectsToManage.size(), 2u);
    EXPECT_EQ(stashed->ObjectsToManage[0]->name(), "Lamp");
    EXPECT_EQ(stashed->RootCity->name(), "Root");
}

}  // namespace
