/*
 * Checks what a progress reset does to the stored profile: the quest flags are deleted, an
 * unrelated key stays, and the arrays of trainings and collections are emptied. Each test stores
 * values, resets, and reads the profile back.
 */
#include "quests/collection_pick_ups_manager.h"
#include "quests/qwest_profile_list.h"
#include "quests/training_manager.h"

#include "core/profile_fixture.h"

#include <string>
#include <vector>

namespace {

using QuestProgressResetTest = core_testing::ProfileTest;

TEST_F(QuestProgressResetTest, DeletesTheQuestKeys) {
    BaseProfile::StoreValue(false, "QwestArrow");
    BaseProfile::StoreValue(true, "QwestStatus");
    BaseProfile::StoreValue(3, "BonusIndex");
    ResetProgressAndRestart();
    EXPECT_FALSE(BaseProfile::HasKey("QwestArrow"));
    EXPECT_FALSE(BaseProfile::HasKey("QwestStatus"));
    EXPECT_TRUE(BaseProfile::HasKey("BonusIndex"));
}

TEST_F(QuestProgressResetTest, EmptiesTheCompletedTrainingsAndTheTakenCollections) {
    for (const char* name : {"Jump", "Rope", "Fly"}) {
        BaseProfile::StoreLastElementOfArray(std::string(name), "CompletedTrainingsArray");
    }
    BaseProfile::StoreArray(std::vector<bool>{true, false}, "Collections");

    ResetProgressAndRestart();

    // The fallback of -1 tells an emptied array from a deleted one: the length key must still
    // exist and hold 0, while the element keys are gone.
    EXPECT_EQ(BaseProfile::ResolveValue("CompletedTrainingsArrayLength", -1), 0);
    EXPECT_EQ(BaseProfile::ResolveValue("CollectionsLength", -1), 0);
    for (const char* item : {"CompletedTrainingsArray0", "CompletedTrainingsArray2", "Collections0", "Collections1"}) {
        EXPECT_FALSE(BaseProfile::HasKey(item)) << item;
    }
}

}  // namespace
