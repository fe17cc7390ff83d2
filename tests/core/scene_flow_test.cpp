#include "core/async_scene_loader.h"
#include "core/privacy_policy_manager.h"
#include "core/splash.h"

#include "profile_fixture.h"

#include "platform/files.h"
#include "platform/temp_folder.h"

#include <memory>

using namespace engine;
using Velmora::Top::Common::PrivacyPolicy::PrivacyPolicyManager;

namespace {

// Scenes "Start" (the gate), "SplashScene", "Menu" (the loader) and "Game" in a content folder.
class SceneFlowTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Files::CreateDirectory(content / "scenes");
        Files::CreateDirectory(content / "settings");
        Files::WriteAllText(content / "settings/project.json", "{}");
        Scene("Start", R"({"name":"Gate","components":[{"type":"PrivacyPolicyManager"}]})");
        Scene("SplashScene", R"({"name":"Splash","components":[{"type":"Splash","timeLoad":2.0}]})");
        Scene("Menu", R"({"name":"Loader","components":[{"type":"AsyncSceneLoader"}]})");
        Scene("Game", R"({"name":"City"})");
    }
    void TearDown() override {
        runtime.reset();
        ProfileTest::TearDown();
    }
    void Scene(const std::string& name, const std::string& object) {
        Files::WriteAllText(content / ("scenes/" + name + ".json"), R"({"objects":[)" + object + "]}");
    }
    void Start(const std::string& scene) {
        runtime.reset();
        runtime = std::make_unique<Runtime>(RuntimeOptions{content.path().string()});
        SceneManager::LoadScene(scene);
        Step();
    }
    void Step(int frames = 1, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) runtime->Frame(dt);
    }
    std::string Active() { return SceneManager::GetActiveScene().name(); }

    TempFolder content;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(SceneFlowTest, AcceptingTheGateStoresTheConsentAndLoadsTheMenu) {
    Start("Start");
    Step(5);
    EXPECT_EQ(Active(), "Start");
    FindObjectOfType<PrivacyPolicyManager>()->AcceptButtonClicked();
    Step();
    EXPECT_EQ(Active(), "Menu");
    store->Restart();
    EXPECT_EQ(Prefs::GetInt("PrivacyPolicyAcceptedKey"), 1);
}

TEST_F(SceneFlowTest, OnlyAStoredOneSkipsTheGate) {
    const std::pair<int, const char*> cases[] = {{1, "Menu"}, {2, "Start"}, {0, "Start"}};
    for (const auto& [stored, scene] : cases) {
        Prefs::SetInt("PrivacyPolicyAcceptedKey", stored);
        Start("Start");
        Step();
        EXPECT_EQ(Active(), scene) << stored;
    }
}

TEST_F(SceneFlowTest, SplashWaitsTimeLoadOnTheFirstRunAndFourSecondsLater) {
    Start("SplashScene");
    Step(90);  // 1.8 s
    EXPECT_EQ(Active(), "SplashScene");
    Step(15);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_EQ(Prefs::GetInt("first_time"), 1);

    Start("SplashScene");
    Step(150);
    EXPECT_EQ(Active(), "SplashScene");
    Step(60);
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(SceneFlowTest, TheLoaderRunsWhilePlayIsStoppedAndEndsWithLoadingCleared) {
    Start("Menu");
    Time::SetTimeScale(0);
    auto* loader = FindObjectOfType<AsyncSceneLoader>();
    loader->LoadScene("Game");
    EXPECT_TRUE(loader->loading());
    Ref<AsyncSceneLoader> watched = loader;
    for (int i = 0; i < 200 && Active() != "Game"; ++i) {
        Step();
        if (watched) EXPECT_GE(watched->progress(), 0.0f);
    }
    EXPECT_EQ(Active(), "Game");
    EXPECT_FALSE(watched);  // the menu went with its loader
}

TEST_F(SceneFlowTest, AnUnknownSceneEndsTheLoad) {
    Start("Menu");
    auto* loader = FindObjectOfType<AsyncSceneLoader>();
    LogCapture log;
    loader->LoadScene("NoSuchScene");
    Step(30);
    EXPECT_FALSE(loader->loading());
    EXPECT_EQ(Active(), "Menu");
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

}  // namespace
