/*
 * Checks that a loader reads the navigation mesh at its path when it wakes, and that a path it
 * refuses leaves the runtime without a mesh. One runtime bakes a floor and saves it in a temporary
 * folder; each check then opens a fresh runtime with that folder as its content, so any mesh found
 * there came through the loader.
 */
#include "core/nav_mesh_loader.h"

#include "platform/engine_test_support.h"
#include "platform/navigation.h"
#include "platform/temp_folder.h"

#include <filesystem>
#include <string>

using namespace engine;
using Game::GlobalComponent::NavMeshLoader;

namespace {

// A content folder holding one baked mesh: a 20 x 20 floor.
struct BakedContent {
    BakedContent() {
        std::filesystem::create_directories(folder / "navigation");
        Runtime baker;
        // The box is one unit high around y = -0.5, so its walkable top lies at y = 0.
        NavMesh::Build({NavMeshBuildSource::Box({0, -0.5f, 0}, {20, 1, 20})});
        NavMesh::Save((folder / "navigation/Floor.navmesh").string());
    }
    TempFolder folder;
};

class NavMeshLoaderTest : public ::testing::Test {
protected:
    BakedContent content;

    // Wakes a loader with `path` in a runtime reading the baked content.
    void Load(const std::string& path) {
        GameObject* holder = GameObject::Create("Navigation");
        // Switched off while the component is added, so that waking waits until the path is set.
        holder->SetActive(false);
        holder->AddComponent<NavMeshLoader>()->Path = path;
        holder->SetActive(true);
    }
};

TEST_F(NavMeshLoaderTest, LoadsTheBakedMeshWhenItWakes) {
    Runtime runtime(RuntimeOptions{content.folder.path().string()});
    Load("navigation/Floor.navmesh");
    NavMeshHit hit;
    // The point is one unit above the floor, within the search distance of 2.
    EXPECT_TRUE(NavMesh::SamplePosition({3, 1, 3}, hit, 2, NavMesh::AllAreas));
}

TEST_F(NavMeshLoaderTest, RefusesPathsOutsideTheContentFolderAndMissingFiles) {
    // An absolute path beside the content folder, which must be refused like the relative ones
    // that climb out with "..".
    const std::filesystem::path outside = content.folder.path().parent_path() / "Elsewhere.navmesh";
    for (const std::string& path : {std::string(""), std::string("../Floor.navmesh"), std::string("navigation/../../x.navmesh"),
                                   outside.string(), std::string("navigation/Missing.navmesh")}) {
        SCOPED_TRACE(path);
        Runtime runtime(RuntimeOptions{content.folder.path().string()});
        LogCapture log;
        Load(path);
        // Exactly one exception is logged for each path, and Load itself returns normally.
        EXPECT_EQ(log.Count(LogType::Exception), 1);
        EXPECT_FALSE(NavMesh::hasData());
    }
}

}  // namespace
