// The app start end to end on the shipped content: the privacy gate, the menu, and the city
// loaded behind the progress bar, driven by an input script; the next start skips the gate.
#include "app/game_start.h"
#include "app/headless_runner.h"
#include "core/async_scene_loader.h"
#include "core/base_profile.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr const char* kScript = "tests/fixtures/input/accept_and_play.txt";

class AppStartScenario : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolders::SetDataDir(data.path());
        Screen::SetSize(1280, 720, 96);  // the script's clicks are placed for the headless screen
        auto owned = std::make_unique<MemoryPrefsStore>();
        store = owned.get();
        Prefs::SetStore(std::move(owned));
    }
    void TearDown() override {
        Prefs::SetStore(nullptr);
        DataFolders::SetDataDir({});
    }

    // What a run of the first scene showed, frame by frame.
    struct Run {
        std::vector<std::string> scenes;
        std::vector<float> progress;
        int framesWithBar = 0;
    };

    Run Play(std::unique_ptr<InputScript> script, double seconds) {
        Runtime runtime;
        if (script) runtime.System<InputSystem>().SetDriver(std::move(script));
        runtime.LoadScene(app::kFirstScene, LoadSceneMode::Single);
        Run run;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            runtime.Frame(1.0 / 60.0);
            const std::string& active = SceneManager::GetActiveScene().name();
            if (run.scenes.empty() || run.scenes.back() != active) run.scenes.push_back(active);
            const auto* loader = FindObjectOfType<AsyncSceneLoader>();
            if (!loader || !loader->loading()) continue;
            run.progress.push_back(loader->progress());
            int textures = 0;
            for (const GuiDrawCall& call : runtime.System<GuiSystem>().recording()) textures += call.kind == GuiDrawCall::Texture;
            if (textures == 3) ++run.framesWithBar;
        }
        return run;
    }

    TempFolder data;
    MemoryPrefsStore* store = nullptr;
};

TEST_F(AppStartScenario, AcceptingTheGateOpensTheMenuWhosePlayButtonLoadsTheCity) {
    const Run first = Play(InputScript::Load(kScript), 8);
    EXPECT_EQ(first.scenes, (std::vector<std::string>{"Start", "Menu", "Game"}));
    // The bar is drawn on every frame from the click until the city is in (the half-second wait
    // and the load), and its progress never falls back.
    EXPECT_GE(first.progress.size(), 30u);
    EXPECT_EQ(first.framesWithBar, static_cast<int>(first.progress.size()));
    for (std::size_t i = 1; i < first.progress.size(); ++i) EXPECT_GE(first.progress[i], first.progress[i - 1]) << i;

    store->Restart();  // only what was saved survives
    EXPECT_EQ(Prefs::GetInt("PrivacyPolicyAcceptedKey"), 1);

    const Run second = Play(nullptr, 1);
    EXPECT_EQ(second.scenes, (std::vector<std::string>{"Start", "Menu"}));
}

TEST_F(AppStartScenario, WithoutAClickTheGateWaits) {
    const Run run = Play(nullptr, 3);
    EXPECT_EQ(run.scenes, (std::vector<std::string>{"Start"}));
    EXPECT_FALSE(Prefs::HasKey("PrivacyPolicyAcceptedKey"));
}

TEST_F(AppStartScenario, AfterTheDeviceTestTheMenuAsksOnceForConsent) {
    Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);
    BaseProfile::StoreValue(true, "PerformanceDetected");
    // The consent panel's Confirm button.
    const Run run = Play(InputScript::Parse("0.5 move 787 320\n0.5 mouse 0 down\n0.55 mouse 0 up\n", "confirm"), 2);
    EXPECT_EQ(run.scenes, (std::vector<std::string>{"Start", "Menu"}));
    store->Restart();
    EXPECT_TRUE(BaseProfile::ResolveValue("PPConfirmed", false));
}

// A returning player's save of an older version is converted in the menu once: the money (with the
// bonus for an old weapon) carries over, the rest of the progress starts again. The stored version
// then keeps every later start from taking the store for an old save.
TEST_F(AppStartScenario, TheMenuConvertsAnOldSaveOnceAndMarksEveryStore) {
    Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);
    BaseProfile::StoreValue(2000, "MoneyPlayerInfo");
    BaseProfile::StoreValue(true, "Glock");
    BaseProfile::StoreValue(5, "LvLPlayerInfo");
    EXPECT_EQ(Play(nullptr, 1).scenes, (std::vector<std::string>{"Start", "Menu"}));
    store->Restart();
    EXPECT_EQ(BaseProfile::ResolveValue("MoneyPlayerInfo", -1), 5000);
    EXPECT_EQ(BaseProfile::ResolveValue("LvLPlayerInfo", -1), 1);
    EXPECT_EQ(Prefs::GetString("VersionKey"), "1.3");

    BaseProfile::StoreValue(7000, "MoneyPlayerInfo");
    BaseProfile::StoreValue(3, "LvLPlayerInfo");
    Play(nullptr, 1);
    store->Restart();
    EXPECT_EQ(BaseProfile::ResolveValue("MoneyPlayerInfo", -1), 7000);
    EXPECT_EQ(BaseProfile::ResolveValue("LvLPlayerInfo", -1), 3);
}

TEST_F(AppStartScenario, ANewPlayersStoreGetsTheVersionAtTheFirstMenu) {
    Play(InputScript::Load(kScript), 1);
    store->Restart();
    EXPECT_EQ(Prefs::GetString("VersionKey"), "1.3");
}

class HeadlessInputScript : public AppStartScenario {
protected:
    app::Options Headless(const std::string& script) {
        app::Options options;
        options.headless = true;
        options.seconds = 5;
        options.inputScript = script;
        options.reportPath = (data / "report.json").string();
        return options;
    }
};

TEST_F(HeadlessInputScript, TheGamePlaysTheScriptFromTheFirstSceneIntoTheCity) {
    app::Options options = Headless(kScript);
    options.seconds = 8;
    ASSERT_EQ(app::RunHeadless(options), 0);
    const auto text = Files::ReadAllText(data / "report.json");
    ASSERT_TRUE(text);
    const Json report = ParseJson(*text, "report");
    // The report tells where the run ended, and the hero met on the way.
    EXPECT_EQ(report["scene"], "Game");
    EXPECT_TRUE(report.contains("hero"));
    EXPECT_EQ(report["errors"], 0);
    store->Restart();
    EXPECT_EQ(Prefs::GetInt("PrivacyPolicyAcceptedKey"), 1);
}

TEST_F(HeadlessInputScript, AMissingOrMalformedScriptEndsWithExitCodeTwo) {
    Files::WriteAllText(data / "bad.txt", "0.5 jump now\n");
    for (const std::string& script : {(data / "absent.txt").string(), (data / "bad.txt").string()}) {
        EXPECT_EQ(app::RunHeadless(Headless(script)), 2) << script;
    }
    EXPECT_FALSE(Files::Exists(data / "report.json"));
}

}  // namespace
