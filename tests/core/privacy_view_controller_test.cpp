/*
 * Checks a consent panel that decides on its first frame whether to show, going by two stored
 * flags, and mutes the music for as long as it is up. Confirming stores the answer, hides the
 * panel at once and gives the music back when the click sound has ended. MakePanel starts a new
 * engine each time while the settings store lives on for the whole test, so a second panel acts
 * like a restarted game. Reported events go through a static sender into a shared list, which is
 * why both are reset around a test.
 */
#include "core/privacy_view_controller.h"

#include "core/base_profile.h"
#include "core/sound_manager.h"
#include "profile_fixture.h"

#include "platform/engine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

std::vector<std::pair<std::string, std::string>>& Sent() {
    static std::vector<std::pair<std::string, std::string>> sent;
    return sent;
}

// A consent panel on the shipped content (its project settings and the "click" sound).
class PrivacyViewControllerTest : public core_testing::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Sent().clear();
        // The sender receives string views, so the pairs are kept as strings of their own that
        // stay valid after the call.
        PrivacyViewController::SetPolicyEventSender(
            [](std::string_view name, std::string_view value) { Sent().emplace_back(name, value); });
    }
    void TearDown() override {
        PrivacyViewController::SetPolicyEventSender(nullptr);
        // The engine goes before the base class removes the store, so that objects being destroyed
        // still find their settings in place.
        runtime.reset();
        ProfileTest::TearDown();
    }

    PrivacyViewController* MakePanel(const std::string& link = {}) {
        // Without this, make_unique would build the new Runtime while the old one was still alive,
        // since assignment destroys the old one last.
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        panel = GameObject::Create("ConsentPanel");
        // Kept inactive until the fields are set, because the panel reads them once it wakes.
        panel->SetActive(false);
        group = panel->AddComponent<CanvasGroup>();
        auto* view = panel->AddComponent<PrivacyViewController>();
        view->m_CanvasGroup = group;
        view->m_AcceptSound = AudioClip::Load("click");
        view->m_Link = link;
        panel->SetActive(true);
        return view;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Frame(0.02);
    }
    // Shown and Hidden are not opposites: a group that is half switched, say visible but not
    // clickable, fails both.
    bool Shown() const { return group->alpha == 1 && group->interactable && group->blocksRaycasts; }
    bool Hidden() const { return group->alpha == 0 && !group->interactable && !group->blocksRaycasts; }
    bool MusicMuted() const { return SoundManager::instance().MusicMuted(); }

    std::unique_ptr<Runtime> runtime;
    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(PrivacyViewControllerTest, ShowsOnlyAfterTheDeviceTestUntilConfirmed) {
    struct Case {
        const char* name;
        int detected;   // -1: nothing stored
        int confirmed;  // -1: nothing stored
        bool shown;
    };
    const Case cases[] = {{"first run", -1, -1, false},
                          {"device test not run", 0, -1, false},
                          {"device test run", 1, -1, true},
                          {"device test run, not confirmed", 1, 0, true},
                          {"already confirmed", 1, 1, false}};
    for (const Case& c : cases) {
        // The store outlives the engine, so flags from the row before would otherwise leak into
        // this one.
        Prefs::DeleteAll();
        if (c.detected >= 0) BaseProfile::StoreValue(c.detected == 1, "PerformanceDetected");
        if (c.confirmed >= 0) BaseProfile::StoreValue(c.confirmed == 1, "PPConfirmed");
        MakePanel();
        EXPECT_TRUE(Hidden()) << c.name << ": hidden when it wakes";
        Step();
        EXPECT_EQ(panel->activeSelf(), c.shown) << c.name;
        // Tests the canvas group just for rows that expect the panel; for the others both sides
        // are false, as the inactive panel has been checked above.
        EXPECT_EQ(c.shown && Shown(), c.shown) << c.name;
        EXPECT_EQ(MusicMuted(), c.shown) << c.name;
    }
}

TEST_F(PrivacyViewControllerTest, ConfirmingStoresHidesAndUnmutesOnceTheSoundHasPlayedEvenWhilePaused) {
    BaseProfile::StoreValue(true, "PerformanceDetected");
    PrivacyViewController* view = MakePanel();
    Step();
    ASSERT_TRUE(Shown());
    // Stops scaled time, so the wait for the sound passes only if it does not depend on the time
    // scale.
    Time::SetTimeScale(0);

    view->Confirm();
    // A restart drops whatever was not saved, so the flag read next must have been written out by
    // Confirm itself.
    store->Restart();
    EXPECT_TRUE(BaseProfile::ResolveValue("PPConfirmed", false));
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::string, std::string>>{{"PPolicy", "Confirmed"}}));
    EXPECT_TRUE(MusicMuted()) << "until the sound has played";
    EXPECT_TRUE(panel->activeSelf());

    // The cast rounds down and the two extra frames make up for it: a clip of 0.11 s is 5.5
    // frames, cut to 5, and gives 7.
    const int frames = static_cast<int>(AudioClip::Load("click")->length() / 0.02f) + 2;
    Step(frames);
    EXPECT_FALSE(MusicMuted());
    EXPECT_FALSE(panel->activeSelf());

    MakePanel();
    Step();
    EXPECT_FALSE(panel->activeSelf()) << "never again";
}

// An empty link in the scene falls back to the configured page, and a link that is set wins over
// it. No frame is stepped, so opening the page does not depend on the panel being shown.
TEST_F(PrivacyViewControllerTest, OpenLinkOpensTheConfiguredPageAndReportsIt) {
    const std::pair<std::string, std::string> cases[] = {{"", "https://herocity.example/privacy"},
                                                         {"https://other.example/p", "https://other.example/p"}};
    for (const auto& [sceneLink, opened] : cases) {
        Sent().clear();
        PrivacyViewController* view = MakePanel(sceneLink);
        LogCapture log;
        view->OpenLink();
        EXPECT_TRUE(log.Contains(LogType::Log, "OpenURL: " + opened)) << opened;
        EXPECT_EQ(Sent(), (std::vector<std::pair<std::string, std::string>>{{"PPolicy", "OpenLink"}}));
    }
}

// Takes away the sender that SetUp installed. Both buttons must cope with having none, and the
// confirmation is still stored.
TEST_F(PrivacyViewControllerTest, WithoutAnAnalyticsHubTheEventsAreDropped) {
    PrivacyViewController::SetPolicyEventSender(nullptr);
    BaseProfile::StoreValue(true, "PerformanceDetected");
    PrivacyViewController* view = MakePanel();
    Step();
    view->OpenLink();
    view->Confirm();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(BaseProfile::ResolveValue("PPConfirmed", false));
}

// The panel goes away without Confirm, so the unmuting has to come from its destruction; otherwise
// the music would stay silent with nothing left to restore it.
TEST_F(PrivacyViewControllerTest, DestroyingTheShownPanelUnmutesTheMusic) {
    BaseProfile::StoreValue(true, "PerformanceDetected");
    MakePanel();
    Step();
    ASSERT_TRUE(MusicMuted());
    Destroy(panel);
    Step();
    EXPECT_FALSE(MusicMuted());
}

}  // namespace
