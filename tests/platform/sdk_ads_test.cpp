#include "sdk_test_support.h"

#include "platform/ads.h"

#include <thread>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Goes into both the configuration and Init, which refuses a key that differs from the configured
// one.
const char* const key = "1a2b3c4d";

class AdsTest : public SdkTest {
protected:
    // Writes the configuration, then records every event of the service.
    Ads& Configure(const std::string& extra = "") {
        // `extra` is pasted in after the last entry, so it must start with a comma. It may name
        // loadDelay again, in which case the later value counts.
        WriteSdkFile("ads.json", std::string(R"({"appKey": ")") + key + R"(", "loadDelay": 1)" + extra + "}");
        Ads& ads = Ads::Current();
        ads.rewardedVideoOpened.Subscribe([this] { calls.Add("rv opened"); });
        ads.rewardedVideoClosed.Subscribe([this] { calls.Add("rv closed"); });
        ads.rewardedVideoAvailabilityChanged.Subscribe([this](bool on) { calls.Add(on ? "rv available" : "rv unavailable"); });
        ads.rewardedVideoStarted.Subscribe([this] { calls.Add("rv started"); });
        ads.rewardedVideoEnded.Subscribe([this] { calls.Add("rv ended"); });
        ads.rewardedVideoRewarded.Subscribe([this](const AdPlacement& p) { calls.Add("rv rewarded " + p.placementName); });
        ads.rewardedVideoShowFailed.Subscribe([this](const AdError& e) { calls.Add("rv show failed " + e.description); });
        ads.interstitialReady.Subscribe([this] { calls.Add("ready"); });
        ads.interstitialLoadFailed.Subscribe([this](const AdError& e) { calls.Add("load failed " + e.description); });
        ads.interstitialShowSucceeded.Subscribe([this] { calls.Add("show succeeded"); });
        ads.interstitialShowFailed.Subscribe([this](const AdError& e) { calls.Add("show failed " + e.description); });
        ads.interstitialClicked.Subscribe([this] { calls.Add("clicked"); });
        ads.interstitialOpened.Subscribe([this] { calls.Add("opened"); });
        ads.interstitialClosed.Subscribe([this] { calls.Add("closed"); });
        return ads;
    }

    Ads& Started(const std::string& extra = "") {
        // Subscribing comes before Init, so that no event of the first load is missed.
        Ads& ads = Configure(extra);
        ads.Init(key, {AdUnit::RewardedVideo, AdUnit::Interstitial});
        return ads;
    }

    // Steps whole seconds of frames, letting the worker keep up.
    void Seconds(double seconds) {
        // Frames of a quarter second: 0.75 takes three and 1 takes four. The small margin keeps a
        // rounding error from adding a frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) {
            Step(1, 0.25);
            // Settling after every frame lets the worker's answer to it arrive before time moves
            // on.
            Settle();
        }
    }

    Calls calls;
};

TEST_F(AdsTest, InitNeedsTheConfiguredKeyAndNeverLogsIt) {
    LogCapture log;
    Ads& ads = Configure();
    EXPECT_EQ(ads.ApplicationKey(), key);
    ads.Init("ffffffff", {AdUnit::RewardedVideo});
    // Twice the load delay, so a video that loaded despite the refused key would have shown up by
    // now.
    Seconds(2);
    EXPECT_TRUE(log.Contains(LogType::Error, "Ads: Init failed: the application key is not the configured one"));
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());

    // Loading without a successful Init is reported through the failure event, not just in the
    // log.
    ads.LoadInterstitial();
    Settle();
    EXPECT_THAT(calls.Take(), ElementsAre("load failed Init has not succeeded"));

    // A failed Init doesn't bar a later one with the right key.
    ads.Init(key, {AdUnit::RewardedVideo});
    ads.ValidateIntegration();
    Seconds(1);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_THAT(calls.Take(), ElementsAre("rv available"));
    // Neither the right key nor the wrong one may appear in any message, including those of
    // ValidateIntegration.
    for (const LogEntry& entry : log.entries()) {
        EXPECT_EQ(entry.message.find(key), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("ffffffff"), std::string::npos) << entry.message;
    }
}

TEST_F(AdsTest, WithoutAConfiguredKeyInitFails) {
    LogCapture log;
    WriteSdkFile("ads.json", R"({"loadDelay": 0})");
    Ads& ads = Ads::Current();
    EXPECT_EQ(ads.ApplicationKey(), "");
    ads.Init("", {AdUnit::RewardedVideo});
    Settle();
    EXPECT_TRUE(log.Contains(LogType::Error, "no application key is configured"));
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdsTest, AnInterstitialIsReadyAfterTheLoadDelayAndPlaysItsSequence) {
    // Turning rewarded videos off keeps their events out of the lists expected below.
    Ads& ads = Started(R"(, "noVideo": true)");
    ads.LoadInterstitial();
    ads.LoadInterstitial();  // already loading: no second load
    // Three quarters of the one-second delay: not ready yet. The next quarter completes it.
    Seconds(0.75);
    EXPECT_FALSE(ads.IsInterstitialReady());
    Seconds(0.25);
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_THAT(calls.Take(), ElementsAre("ready"));

    ads.ShowInterstitial("fa_end_game");
    // The interstitial is used up by the call itself, before its events arrive.
    EXPECT_FALSE(ads.IsInterstitialReady());
    ASSERT_NE(Sdk::adPanel(), nullptr);
    EXPECT_EQ(Sdk::adPanel()->placement, "fa_end_game");
    Settle();
    EXPECT_THAT(calls.Take(), ElementsAre("opened", "show succeeded", "closed"));
    EXPECT_EQ(Sdk::adPanel(), nullptr);  // headless: closed at once

    // Nothing has been loaded since the last show, so this one fails with an event and opens no
    // panel.
    ads.ShowInterstitial("dead");
    Settle();
    EXPECT_THAT(calls.Take(), ElementsAre("show failed No ads to show"));
}

TEST_F(AdsTest, InAWindowTheAdStaysOnScreenForItsSeconds) {
    Sdk::SetWindowed(true);
    Ads& ads = Started(R"(, "loadDelay": 0, "showSeconds": 3, "interstitialClicked": true)");
    ads.LoadInterstitial();
    Settle();
    calls.Take();
    ads.ShowInterstitial("pause");
    Settle();
    EXPECT_THAT(calls.Take(), ElementsAre("opened", "show succeeded", "clicked"));

    // Refused because the interstitial is still on screen; only one ad shows at a time.
    ads.ShowRewardedVideo("ra_money");
    Settle();
    EXPECT_THAT(calls.Take(), ElementsAre("rv show failed An ad is already showing"));

    // Eleven frames of a quarter second, one short of the three seconds. The twelfth closes the
    // ad.
    Seconds(2.75);
    ASSERT_NE(Sdk::adPanel(), nullptr);
    EXPECT_THAT(calls.Take(), IsEmpty());
    Seconds(0.25);
    EXPECT_EQ(Sdk::adPanel(), nullptr);
    EXPECT_THAT(calls.Take(), ElementsAre("closed"));
}

TEST_F(AdsTest, ScriptedLoadFailuresComeFirst) {
    Ads& ads = Started(R"(, "noVideo": true, "interstitialLoadFailures": 2)");
    // Each load uses up one scripted failure, so the third attempt succeeds. Every attempt takes
    // the full load delay.
    for (const char* expected : {"load failed No fill", "load failed No fill", "ready"}) {
        ads.LoadInterstitial();
        Seconds(1);
        EXPECT_THAT(calls.Take(), ElementsAre(expected));
    }
    EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST_F(AdsTest, AScriptedShowFailureUsesUpTheInterstitial) {
    Ads& ads = Started(R"(, "noVideo": true, "loadDelay": 0, "interstitialShowFailures": 1)");
    ads.LoadInterstitial();
    Settle();
    // A failed show still consumes the loaded ad, so the game has to load again.
    ads.ShowInterstitial("fa_metro");
    Settle();
    EXPECT_THAT(calls.Take(), ElementsAre("ready", "show failed The ad failed to play"));
    EXPECT_FALSE(ads.IsInterstitialReady());
}

TEST_F(AdsTest, ARewardedVideoPlaysItsSequenceAndLoadsTheNext) {
    Ads& ads = Started();
    Seconds(1);
    EXPECT_THAT(calls.Take(), ElementsAre("rv available"));

    ads.ShowRewardedVideo("ra_gem");
    // The query changes at once, while the matching event arrives later and only after "rv
    // opened".
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    Settle();
    EXPECT_THAT(calls.Take(), ElementsAre("rv opened", "rv unavailable", "rv started", "rv ended", "rv rewarded ra_gem", "rv closed"));
    // Nobody asks for the next video: the service loads it by itself, with the same delay of one
    // second.
    Seconds(1);
    EXPECT_THAT(calls.Take(), ElementsAre("rv available"));
}

// One scripted show: the configuration added, the exact events it must raise, and whether a video
// is available right after them.
struct RewardedScript {
    const char* config;
    std::vector<std::string> events;
    bool availableAfter;
};

class RewardedScriptTest : public AdsTest, public ::testing::WithParamInterface<RewardedScript> {};

TEST_P(RewardedScriptTest, ShowsAsScripted) {
    Ads& ads = Started(GetParam().config);
    Seconds(1);
    // Drops the "rv available" of the first load, which is the same in every case.
    calls.Take();
    ads.ShowRewardedVideo("ra_money");
    Settle();
    EXPECT_EQ(calls.Take(), GetParam().events);
    EXPECT_EQ(ads.IsRewardedVideoAvailable(), GetParam().availableAfter);
}

// With duplicateReward one show pays out twice, so a game has to guard against the second. No
// video is available then, as the next is still loading. A failed show keeps its video available,
// unlike a failed interstitial.
INSTANTIATE_TEST_SUITE_P(
    Ads, RewardedScriptTest,
    ::testing::Values(
        RewardedScript{R"(, "duplicateReward": true)",
                       {"rv opened", "rv unavailable", "rv started", "rv ended", "rv rewarded ra_money", "rv rewarded ra_money",
                        "rv closed"},
                       false},
        RewardedScript{R"(, "rewardedShowFailures": 1)", {"rv show failed The video failed to play"}, true}));

TEST_F(AdsTest, NoVideoNeverBecomesAvailable) {
    Ads& ads = Started(R"(, "noVideo": true)");
    // Three times the load delay, to show that the video is missing and not merely late.
    Seconds(3);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo("ra_add_time");
    Settle();
    EXPECT_THAT(calls.Take(), ElementsAre("rv show failed No ads to show"));
}

TEST_F(AdsTest, EventsCanComeFromTheWorkerThread) {
    // The handlers now run on the worker itself, so they must not touch anything that the main
    // thread is using.
    Sdk::SetDelivery(SdkDelivery::WorkerThread);
    Ads& ads = Started(R"(, "noVideo": true, "loadDelay": 0)");
    std::thread::id raisedOn;
    ads.interstitialReady.Subscribe([&] { raisedOn = std::this_thread::get_id(); });
    ads.LoadInterstitial();
    // Waiting also makes it sound to read `raisedOn` and `calls` afterwards, since the worker has
    // finished with them.
    Sdk::WaitForWorkers();  // no frame: nothing waits for the main thread
    EXPECT_THAT(calls.Take(), ElementsAre("ready"));
    // A default id belongs to no thread, so this proves that the handler ran at all; the next
    // check proves that it ran elsewhere.
    EXPECT_NE(raisedOn, std::thread::id());
    EXPECT_NE(raisedOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace engine::testing
