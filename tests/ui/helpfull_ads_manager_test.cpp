/*
 * Tests the manager that offers help in return for a rewarded video. One test follows the
 * cool-down between offers, another follows an offer through the ads layer to the reward, and the
 * rest check the placement names and the case of no manager.
 */
#include "ui/helpfull_ads_manager.h"

#include "platform/ads.h"
#include "platform/sdk_test_support.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class HelpfullAdsManagerTest : public engine::testing::SdkTest {
protected:
    HelpfullAdsManager* MakeManager(float timer) {
        GameObject* object = GameObject::Create("Helps");
        // Kept inactive until the timer length is set, so that the manager wakes with the length
        // the test asked for.
        object->SetActive(false);
        auto* manager = object->AddComponent<HelpfullAdsManager>();
        manager->HelpTimerLength = timer;
        object->SetActive(true);
        return manager;
    }
};

TEST_F(HelpfullAdsManagerTest, OffersAreKeptApartByTheCoolDown) {
    Step(4, 0.25);
    HelpfullAdsManager* helps = MakeManager(30);
    std::vector<bool> answers;
    auto answer = [&](bool granted) { answers.push_back(granted); };
    // Not in the same instant as the waking.
    EXPECT_FALSE(helps->IsReady());
    // An offer made during the cool-down is refused at once through the callback.
    helps->OfferAssistance(HelpfullAdsType::Ammo, answer);
    EXPECT_EQ(answers, std::vector<bool>{false});
    Step(1, 0.1);
    EXPECT_TRUE(helps->IsReady());
    helps->OfferAssistance(HelpfullAdsType::Ammo, answer);
    // The accepted offer has not been answered yet, so the cool-down counts from the offer and not
    // from its outcome.
    EXPECT_EQ(answers.size(), 1u);
    // The offer started the cool-down: 30 s, and at exactly 30 s still not.
    for (int quarter = 0; quarter < 120; ++quarter) {
        // 120 steps of 0.25 s make 30 s, so the last pass checks the limit itself: the time gone
        // by must exceed the length, not just equal it.
        Step(1, 0.25);
        EXPECT_FALSE(helps->IsReady()) << quarter;
    }
    Step(1, 0.1);
    EXPECT_TRUE(helps->IsReady());
}

TEST_F(HelpfullAdsManagerTest, AnOfferPlaysTheRewardedVideoOfItsHelp) {
    WriteSdkFile("ads.json", R"({"appKey": "k1", "loadDelay": 0})");
    Ads& ads = Ads::Current();
    std::vector<std::string> rewarded;
    ads.rewardedVideoRewarded.Subscribe([&](const AdPlacement& placement) { rewarded.push_back(placement.placementName); });
    ads.Init("k1", {AdUnit::RewardedVideo});
    Settle();
    Settle();
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    HelpfullAdsManager* helps = MakeManager(0);
    // Needed even with a length of 0, since no time has passed at the moment of waking and 0 does
    // not exceed 0.
    Step(1, 0.1);
    helps->OfferAssistance(HelpfullAdsType::Stamina);
    // The offer has no callback here; the reward is seen through the ads event, which needs a few
    // rounds to arrive.
    for (int i = 0; i < 5; ++i) Settle();
    EXPECT_EQ(rewarded, std::vector<std::string>{"ra_recover_stamina"});
}

TEST_F(HelpfullAdsManagerTest, EveryHelpHasItsPlacement) {
    EXPECT_EQ(HelpfullAdsManager::Placement(HelpfullAdsType::Ammo), "ra_free_ammo");
    EXPECT_EQ(HelpfullAdsManager::Placement(HelpfullAdsType::Time), "ra_add_time");
    EXPECT_EQ(HelpfullAdsManager::Placement(HelpfullAdsType::VehicleRepair), "ra_vehicle_repair");
    EXPECT_EQ(HelpfullAdsManager::Placement(HelpfullAdsType::FreeMoney), "ra_money");
    EXPECT_EQ(HelpfullAdsManager::Placement(HelpfullAdsType::FreeGems), "ra_gem");
    EXPECT_EQ(HelpfullAdsManager::Placement(HelpfullAdsType::Heal), "");
}

TEST_F(HelpfullAdsManagerTest, WithoutAManagerInstanceLogsAndGivesNone) {
    EXPECT_FALSE(HelpfullAdsManager::HasInstance());
    // Without a manager the caller gets null, so the result needs a check before use.
    EXPECT_EQ(HelpfullAdsManager::Instance(), nullptr);
}

}  // namespace
