/*
 * Follows the player's way from the consent gate and the splash through the loader into the game,
 * by running an engine over small scene files written for each test. The tests call the
 * components' methods as the buttons would, then read the outcome from the active scene, the
 * stored preferences, the log or the recorded draw calls. A scene change shows only after a
 * further frame, hence the Step after most requests. Preferences outlast a runtime, so a second
 * Start sees what the first one stored.
 */
#include "core/async_scene_loader.h"
#include "core/privacy_policy_manager.h"
#include "core/splash.h"

#include "profile_fixture.h"

#include "platform/files.h"
#include "platform/gui.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/temp_folder.h"

#include <memory>
#include <vector>

using namespace engine;
using Velmora::Top::Common::PrivacyPolicy::PrivacyPolicyManager;

namespace {

// Comparing as text makes a failure print the numbers, and it treats values that agree to six
// decimals as equal.
std::string Text(const Rect& r) {
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " + std::to_string(r.height);
}
// Alpha is left out, so two colours that differ only in alpha compare as equal.
std::string Text(const Color& c) { return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b); }

// Scenes "Start" (the gate), "SplashScene", "Menu" (the loader) and "Game" in a content folder.
class SceneFlowTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Files::CreateDirectory(content / "scenes");
        Files::CreateDirectory(content / "settings");
        Files::WriteAllText(content / "settings/project.json", R"({"privacyPolicyLink": "https://maker.example/policy"})");
        Scene("Start", R"({"name":"Gate","components":[{"type":"PrivacyPolicyManager"}]})");
        // The gate with its screen, as the first scene holds it.
        Scene("GateScreen", R"({"name":"Gate","components":[{"type":"PrivacyPolicyManager"}]},)"
                            R"({"name":"GateCanvas","components":[{"type":"RectTransform"},{"type":"Canvas"}],)"
                            R"("children":[{"name":"Splash","components":[{"type":"RectTransform","anchorMin":[0,0],)"
                            R"("anchorMax":[1,1]},{"type":"Image","color":[0.05,0.07,0.12,1]}]}]})");
        Scene("SplashScene", R"({"name":"Splash","components":[{"type":"Splash","timeLoad":2.0}]})");
        Scene("Menu", R"({"name":"Loader","components":[{"type":"AsyncSceneLoader"}]})");
        Scene("Game", R"({"name":"City"})");
        // Built over many frames: 2000 roots.
        std::string blocks = R"({"name":"Block"})";
        // The first block is already in the string without a comma, so the loop starts at 1 and
        // the total is 2000.
        for (int i = 1; i < 2000; ++i) blocks += R"(,{"name":"Block"})";
        Scene("BigCity", blocks);
    }
    void TearDown() override {
        runtime.reset();
        ProfileTest::TearDown();
    }
    // The text goes into the array as it stands, so it may hold several objects joined by commas,
    // as the gate's screen and the big city do.
    void Scene(const std::string& name, const std::string& object) {
        Files::WriteAllText(content / ("scenes/" + name + ".json"), R"({"objects":[)" + object + "]}");
    }
    void Start(const std::string& scene) {
        // The old runtime has to be gone first: the assignment alone would build the new one while
        // the old still lived.
        runtime.reset();
        runtime = std::make_unique<Runtime>(RuntimeOptions{content.path().string()});
        SceneManager::LoadScene(scene);
        // This frame carries out the load, so the scene's objects exist when Start returns.
        Step();
    }
    void Step(int frames = 1, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) runtime->Frame(dt);
    }
    std::string Active() { return SceneManager::GetActiveScene().name(); }
    // Keeps the order of drawing, which lets a test take the back, the bar and the spinner by
    // index.
    std::vector<GuiDrawCall> Textures() const {
        std::vector<GuiDrawCall> out;
        for (const GuiDrawCall& call : runtime->System<GuiSystem>().recording()) {
            if (call.kind == GuiDrawCall::Texture) out.push_back(call);
        }
        return out;
    }

    TempFolder content;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(SceneFlowTest, AcceptingTheGateStoresTheConsentAndLoadsTheMenu) {
    Start("Start");
    // Several idle frames show that the gate waits for the button and does not move on by itself.
    Step(5);
    EXPECT_EQ(Active(), "Start");
    FindObjectOfType<PrivacyPolicyManager>()->AcceptButtonClicked();
    Step();
    EXPECT_EQ(Active(), "Menu");
    // The consent is read after the store's restart, so it counts only if it outlasts one.
    store->Restart();
    EXPECT_EQ(Prefs::GetInt("PrivacyPolicyAcceptedKey"), 1);
}

TEST_F(SceneFlowTest, ThePolicyButtonOpensTheConfiguredPage) {
    Start("Start");
    // Opening a page leaves a line in the log, so the capture must be in place before the click.
    LogCapture log;
    FindObjectOfType<PrivacyPolicyManager>()->ShowPrivatePolicyClicked();
    EXPECT_TRUE(log.Contains(LogType::Log, "OpenURL: https://maker.example/policy"));
    EXPECT_EQ(Active(), "Start");
}

TEST_F(SceneFlowTest, OnlyAStoredOneSkipsTheGate) {
    // The 2 shows that the gate compares with exactly 1 and does not accept any non-zero value.
    const std::pair<int, const char*> cases[] = {{1, "Menu"}, {2, "Start"}, {0, "Start"}};
    for (const auto& [stored, scene] : cases) {
        Prefs::SetInt("PrivacyPolicyAcceptedKey", stored);
        Start("Start");
        Step();
        EXPECT_EQ(Active(), scene) << stored;
    }
}

// The window collects the screen's widgets after each frame; with the choice stored the frame
// before "Menu" arrives shows nothing of the gate.
TEST_F(SceneFlowTest, AnAcceptedGateIsNeverDrawn) {
    // The run with 0 is the control: its draw list must not be empty, which shows that the screen
    // would be seen if the gate were not skipped.
    for (const int stored : {1, 0}) {
        Prefs::SetInt("PrivacyPolicyAcceptedKey", stored);
        Start("GateScreen");
        UiDrawList draws;
        // Start has already run one frame, so this collects what a window would show after it,
        // before the step that brings the menu.
        CollectUiDraws(draws);
        EXPECT_EQ(draws.commands.empty(), stored == 1) << stored;
        Step();
        EXPECT_EQ(Active(), stored == 1 ? "Menu" : "GateScreen");
    }
}

TEST_F(SceneFlowTest, CloseMovesTheTaskToTheBackOnAndroid8AndLaterAndQuitsOtherwise) {
    struct Case {
        bool phone;
        int apiLevel;
        bool quits;
    };
    // Android 8 is API level 26, so 25 and 26 stand on either side of the border. The last case
    // has a high level but no phone, and so it quits.
    const Case cases[] = {{true, 24, true}, {true, 25, true}, {true, 26, false}, {true, 33, false}, {false, 33, true}};
    for (const Case& c : cases) {
        TempFolder data;
        DataFolders::SetDataDir(data.path());
        Files::CreateDirectory(data / "sdk");
        // The API level comes from a file in the data folder; a folder of its own for each case
        // keeps one level from leaking into the next.
        Files::WriteAllText(data / "sdk/android.json", R"({"apiLevel": )" + std::to_string(c.apiLevel) + "}");
        Start("Start");
        Application::SetMobilePlatform(c.phone);
        LogCapture log;
        FindObjectOfType<PrivacyPolicyManager>()->CloseButtonClicked();
        EXPECT_EQ(Application::quitRequested(), c.quits) << c.apiLevel;
        EXPECT_EQ(log.Contains(LogType::Log, "Android: task moved to the back"), !c.quits) << c.apiLevel;
        // The order matters: the runtime ends while its data folder still exists, and the setting
        // is cleared before the folder object goes at the end of the loop body.
        runtime.reset();
        DataFolders::SetDataDir({});
    }
}

TEST_F(SceneFlowTest, SplashWaitsTimeLoadOnTheFirstRunAndFourSecondsLater) {
    Start("SplashScene");
    Step(90);  // 1.8 s
    EXPECT_EQ(Active(), "SplashScene");
    // With the earlier 90 frames this makes 2.1 s, past the scene's timeLoad of 2 s.
    Step(15);
    EXPECT_EQ(Active(), "Menu");
    // This mark makes the next run a later one, with the longer wait.
    EXPECT_EQ(Prefs::GetInt("first_time"), 1);

    Start("SplashScene");
    // 3 s is already past timeLoad, so a splash still showing proves that the other wait is used;
    // the next 60 frames bring it to 4.2 s, past the four seconds.
    Step(150);
    EXPECT_EQ(Active(), "SplashScene");
    Step(60);
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(SceneFlowTest, TheLoaderRunsWhilePlayIsStoppedAndEndsWithLoadingCleared) {
    Start("Menu");
    // Scaled time stands still from here, so the load can finish only if it does not wait on it.
    Time::SetTimeScale(0);
    auto* loader = FindObjectOfType<AsyncSceneLoader>();
    loader->LoadScene("Game");
    EXPECT_TRUE(loader->loading());
    // The loader dies with the menu when the game arrives, so the loop looks through a Ref that
    // empties and not through the raw pointer.
    Ref<AsyncSceneLoader> watched = loader;
    // The limit of 200 frames keeps a stuck load from hanging the test; the check after the loop
    // then fails.
    for (int i = 0; i < 200 && Active() != "Game"; ++i) {
        Step();
        if (watched) {
            EXPECT_GE(watched->progress(), 0.0f);
        }
    }
    EXPECT_EQ(Active(), "Game");
    EXPECT_FALSE(watched);  // the menu went with its loader
}

TEST_F(SceneFlowTest, AnUnknownSceneEndsTheLoadAndTheBarGoes) {
    Start("Menu");
    auto* loader = FindObjectOfType<AsyncSceneLoader>();
    LogCapture log;
    loader->LoadScene("NoSuchScene");
    Step(30);
    EXPECT_FALSE(loader->loading());
    EXPECT_EQ(Active(), "Menu");
    // Exactly one error, so the failed load is neither silent nor reported again in each of the 30
    // frames.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    // One more frame, so that the recording is of a frame drawn after the load had ended.
    Step();
    EXPECT_TRUE(Textures().empty());
}

TEST_F(SceneFlowTest, TheLoaderDrawsTheBarAndTheTurningSpinnerWhereTheScreenSays) {
    // The back begins at a tenth of the width and eight tenths of the height, and is 0.8 of the
    // width by a twentieth of the height: 100, 480, 800 and 30 on a 1000 x 600 screen. The spinner
    // is a square with a side of a tenth of the width, its top at half the height.
    struct Case {
        int width, height;
        Rect back, spinner;
    };
    // The spinner's x halves the width in whole pixels: 1010 gives 505 - 50, not 454.5.
    const Case cases[] = {{1000, 600, {100, 480, 800, 30}, {450, 300, 100, 100}},
                          {1010, 400, {101, 320, 808, 20}, {455, 200, 101, 101}}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height, 96);
        Start("Menu");
        auto* loader = FindObjectOfType<AsyncSceneLoader>();
        Step();
        EXPECT_TRUE(Textures().empty()) << "nothing before a load";
        // The scene is large so that the load is still under way after the 38 frames below; once a
        // load ends nothing is drawn.
        loader->LoadScene("BigCity");
        Step(38);  // 0.76 s: the spinner turned at 0.5, 0.6 and 0.7 s
        // Three turns of -5 degrees each.
        EXPECT_FLOAT_EQ(loader->angle(), -15);
        const std::vector<GuiDrawCall> drawn = Textures();
        ASSERT_EQ(drawn.size(), 3u);
        const GuiDrawCall &back = drawn[0], &bar = drawn[1], &spinner = drawn[2];
        EXPECT_EQ(Text(back.rect), Text(c.back));
        EXPECT_EQ(back.texture, loader->back.Get());
        // The bar shares the back's corner and height, and its width follows the progress: at 0.5
        // an 800 wide back would carry a 400 wide bar.
        EXPECT_EQ(Text(bar.rect), Text(Rect(c.back.x, c.back.y, loader->progress() * c.back.width, c.back.height)));
        EXPECT_EQ(bar.texture, loader->bar.Get());
        EXPECT_EQ(Text(spinner.rect), Text(c.spinner));
        EXPECT_EQ(spinner.texture, loader->spinner.Get());
        // Turned about its own centre; the bar is not turned.
        const Vector3 centre{c.spinner.x + c.spinner.width / 2, c.spinner.y + c.spinner.height / 2, 0};
        // A turn leaves its own centre in place, up to rounding, but moves a corner. At 15 degrees
        // the corner of a 100 pixel square shifts by about 18 pixels, well over the limit of 1
        // below.
        EXPECT_LT(Vector3::Distance(spinner.matrix.MultiplyPoint3x4(centre), centre), 1e-3f);
        EXPECT_GT(Vector3::Distance(spinner.matrix.MultiplyPoint3x4({c.spinner.x, c.spinner.y, 0}), {c.spinner.x, c.spinner.y, 0}), 1);
        const Vector3 corner{c.back.x, c.back.y, 0};
        EXPECT_EQ(bar.matrix.MultiplyPoint3x4(corner), corner);
    }
}

TEST_F(SceneFlowTest, TexturesAreCutFromTheSpritesAtlasRectangles) {
    Start("Menu");
    auto* loader = FindObjectOfType<AsyncSceneLoader>();
    Texture2D* atlas = Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y) {
        // Each pixel's colour tells its place, red for x and green for y, so a cut taken from the
        // wrong spot gives the wrong colour.
        for (int x = 0; x < 4; ++x) atlas->SetPixel(x, y, {x / 4.0f, y / 4.0f, 0, 1});
    }
    Texture2D* unchanged = loader->back.Get();
    // The rectangle is x, y, width, height: two pixels wide and one high from (1, 2), so the cut's
    // pixel (1, 0) is the atlas's (2, 2).
    loader->Spinner = Sprite::Create(atlas, {1, 2, 2, 1});
    loader->Bar = Sprite::Create(atlas, {0, 0, 1, 3});
    loader->SetTexturesFromAtlas();
    ASSERT_EQ(loader->spinner->width(), 2);
    ASSERT_EQ(loader->spinner->height(), 1);
    EXPECT_EQ(Text(loader->spinner->GetPixel(0, 0)), Text(atlas->GetPixel(1, 2)));
    EXPECT_EQ(Text(loader->spinner->GetPixel(1, 0)), Text(atlas->GetPixel(2, 2)));
    ASSERT_EQ(loader->bar->height(), 3);
    EXPECT_EQ(Text(loader->bar->GetPixel(0, 2)), Text(atlas->GetPixel(0, 2)));
    EXPECT_EQ(loader->back.Get(), unchanged) << "no sprite, no change";
}

}  // namespace
