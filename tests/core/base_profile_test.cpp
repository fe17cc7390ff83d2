/*
 * Pins down how the profile keeps values: each is a small JSON text with content and type name,
 * stored in Prefs under its key with v1_3_ in front. Many tests compare the exact stored text as
 * well as the value read, so a change of format shows even where reading still works. Arrays are
 * spread over a Length key and one key per index. The progress reset runs a table of replaceable
 * steps. Restart on the fixture's store goes back to the last saved state, which tells a saved
 * write from a pending one.
 */
#include "core/base_profile.h"
#include "core/system_settings_list.h"

#include "profile_fixture.h"

#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using core_testing::ProfileTest;
using engine::Prefs;

namespace {

using BaseProfileTest = ProfileTest;

TEST_F(BaseProfileTest, FirstReadOfAnAbsentKeyStoresAndReturnsTheDefault) {
    EXPECT_EQ(BaseProfile::ResolveValue("X", 7), 7);
    EXPECT_EQ(Stored("v1_3_X"), R"({"$content":7,"$type":"System.Int32"})");
    // The default is saved as well as returned, so even a first read changes the store.
    EXPECT_EQ(store->saved().count("v1_3_X"), 1u);
}

TEST_F(BaseProfileTest, EveryWriteIsSavedAtOnce) {
    BaseProfile::StoreValue(std::string("Sprint"), "Mode");
    store->Restart();
    EXPECT_EQ(BaseProfile::ResolveValue<std::string>("Mode", ""), "Sprint");
}

TEST_F(BaseProfileTest, ReadsBackWhatItWrites) {
    BaseProfile::StoreValue(true, "Flag");
    BaseProfile::StoreValue(std::int64_t{133000000000000000}, "Stamp");
    BaseProfile::StoreValue(0.25f, "Single");
    BaseProfile::StoreValue(1e300, "Double");
    BaseProfile::StoreValue(std::string("línea\n"), "Text");
    EXPECT_TRUE(BaseProfile::ResolveValue("Flag", false));
    EXPECT_EQ(BaseProfile::ResolveValue<std::int64_t>("Stamp", 0), 133000000000000000);
    EXPECT_EQ(BaseProfile::ResolveValue("Single", 0.0f), 0.25f);
    EXPECT_EQ(BaseProfile::ResolveValue("Double", 0.0), 1e300);
    EXPECT_EQ(BaseProfile::ResolveValue<std::string>("Text", ""), "línea\n");
    EXPECT_EQ(Stored("v1_3_Text"), R"({"$content":"l\u00ednea\n","$type":"System.String"})");
}

TEST_F(BaseProfileTest, NonFiniteNumbersSurviveAStore) {
    BaseProfile::StoreValue(std::numeric_limits<double>::infinity(), "D");
    // Infinity.0 is not standard JSON, yet the reader has to take it back as an infinite number.
    EXPECT_EQ(Stored("v1_3_D"), R"({"$content":Infinity.0,"$type":"System.Double"})");
    EXPECT_TRUE(std::isinf(BaseProfile::ResolveValue("D", 1.0)));
    BaseProfile::StoreValue(std::numeric_limits<float>::quiet_NaN(), "F");
    EXPECT_TRUE(std::isnan(BaseProfile::ResolveValue("F", 1.0f)));
}

// Pairs a stored text with the int that ResolveValue must make of it.
struct ConversionCase {
    const char* stored;
    int expected;
};

TEST_F(BaseProfileTest, StoredScalarsConvertToTheTypeRead) {
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Plain
    // truncation would turn 3.5 into 3, and rounding away from zero would turn 2.5 into 3.
    const ConversionCase cases[] = {
        {R"({"$content":2.5,"$type":"System.Double"})", 2},
        {R"({"$content":3.5,"$type":"System.Double"})", 4},
        {R"({"$content":-2.5,"$type":"System.Single"})", -2},
        {R"({"$content":true,"$type":"System.Boolean"})", 1},
        {R"({"$content":"42","$type":"System.String"})", 42},
        {R"({"$content":12,"$type":"System.Int64"})", 12},
    };
    for (const auto& c : cases) {
        Prefs::SetString("v1_3_N", c.stored);
        // The default -1 is none of the expected results, so a failed conversion cannot pass
        // unnoticed.
        EXPECT_EQ(BaseProfile::ResolveValue("N", -1), c.expected) << c.stored;
    }
}

TEST_F(BaseProfileTest, UnreadableValuesAreReplacedByTheDefault) {
    // Besides broken texts, these include numbers that do not fit an int: 5000000000 is above
    // 2147483647 and must be refused, not wrapped. The last one is a valid object without any
    // $content.
    const char* texts[] = {
        "Sprint",
        "",
        "null",
        R"({"$content":"abc","$type":"System.String"})",
        R"({"$content":5000000000,"$type":"System.Int64"})",
        R"({"$content":1e30,"$type":"System.Double"})",
        R"({"isDone":true,"$type":"Achievement+SaveLoadAchievmentStruct"})",
    };
    for (const char* text : texts) {
        Prefs::SetString("v1_3_N", text);
        EXPECT_EQ(BaseProfile::ResolveValue("N", 9), 9) << text;
        // The default overwrites the unreadable text, so the old content is lost after one read.
        EXPECT_EQ(Stored("v1_3_N"), R"({"$content":9,"$type":"System.Int32"})") << text;
    }
}

TEST_F(BaseProfileTest, ReadWithoutDefaultLogsAndGivesTheEmptyValue) {
    engine::LogCapture log;
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<std::string>("Missing"), "");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "BaseProfile: Error loading value with key = v1_3_Missing"));
    // Unlike ResolveValue, this read leaves an absent key absent.
    EXPECT_FALSE(BaseProfile::HasKey("Missing"));
    BaseProfile::StoreValue(5, "Five");
    EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<int>("Five"), 5);
}

TEST_F(BaseProfileTest, StrictReadThrowsWhenNothingReadableIsStored) {
    EXPECT_THROW(BaseProfile::GetValue<int>("Missing"), BaseProfile::NullValueStoredExeption);
    // A stored null counts as nothing stored, so it throws just as a missing key does.
    Prefs::SetString("v1_3_Null", "null");
    EXPECT_THROW(BaseProfile::GetValue<int>("Null"), BaseProfile::NullValueStoredExeption);
    BaseProfile::StoreValue(3, "Three");
    EXPECT_EQ(BaseProfile::GetValue<int>("Three"), 3);
    EXPECT_FALSE(BaseProfile::HasKey("Missing"));
}

TEST_F(BaseProfileTest, VolumesKeepTheirStoredForms) {
    EXPECT_EQ(BaseProfile::SoundVolume(), 1.0f);
    EXPECT_EQ(Stored("v1_3_SoundVolume"), R"({"$content":1.0,"$type":"System.Double"})");
    BaseProfile::SetSoundVolume(0.7f);
    // Sound volume is widened to a double before it is stored, which exposes the rounding of 0.7f;
    // music volume is stored as a single and stays 0.7. Both read back as the same float, but the
    // stored texts differ and have to stay so.
    EXPECT_EQ(Stored("v1_3_SoundVolume"), R"({"$content":0.699999988079071,"$type":"System.Double"})");
    EXPECT_EQ(BaseProfile::SoundVolume(), 0.7f);
    BaseProfile::SetMusicVolume(0.7f);
    EXPECT_EQ(Stored("v1_3_MusicVolume"), R"({"$content":0.7,"$type":"System.Single"})");
    EXPECT_EQ(BaseProfile::MusicVolume(), 0.7f);
    EXPECT_FALSE(BaseProfile::SkipTraining());
    BaseProfile::SetSkipTraining(true);
    EXPECT_TRUE(BaseProfile::SkipTraining());
}

TEST_F(BaseProfileTest, ArraysKeepCountAndItemsUnderTheirOwnKeys) {
    BaseProfile::StoreArray(std::vector<std::string>{"a", "b", "c"}, "CompletedTrainingsArray");
    EXPECT_EQ(Stored("v1_3_CompletedTrainingsArrayLength"), R"({"$content":3,"$type":"System.Int32"})");
    EXPECT_EQ(Stored("v1_3_CompletedTrainingsArray2"), R"({"$content":"c","$type":"System.String"})");
    EXPECT_EQ(BaseProfile::ResolveArray<std::string>("CompletedTrainingsArray"), (std::vector<std::string>{"a", "b", "c"}));
    // Three items and the count make four writes, but they share one save.
    EXPECT_EQ(store->saveCount(), 1) << "one save for the whole array";
}

TEST_F(BaseProfileTest, EmptyOrAbsentArraysReadEmptyAndStoreTheCountZero) {
    EXPECT_TRUE(BaseProfile::ResolveArray<int>("A").empty());
    // Reading an absent array stores a count of 0, in line with single values storing their
    // default.
    EXPECT_EQ(Stored("v1_3_ALength"), R"({"$content":0,"$type":"System.Int32"})");
    BaseProfile::StoreArray(std::vector<int>{}, "B");
    EXPECT_TRUE(BaseProfile::ResolveArray<int>("B").empty());
    EXPECT_EQ(Stored("v1_3_B0"), "<absent>");
    // A negative count reads as an empty array.
    BaseProfile::StoreValue(-2, "CLength");
    EXPECT_TRUE(BaseProfile::ResolveArray<int>("C").empty());
}

TEST_F(BaseProfileTest, AMissingItemReadsAsTheEmptyValue) {
    BaseProfile::StoreArray(std::vector<int>{4, 5}, "A");
    // Only the item goes; the count stays 2. The gap therefore reads as 0 and the 5 keeps its
    // index.
    BaseProfile::ClearValue("A0");
    EXPECT_EQ(BaseProfile::ResolveArray<int>("A"), (std::vector<int>{0, 5}));
}

TEST_F(BaseProfileTest, AppendsGrowTheArray) {
    // No count is stored at the start, and the first append treats that as length 0.
    for (int i = 0; i < 3; ++i) BaseProfile::StoreLastElementOfArray(i * 10, "T");
    EXPECT_EQ(BaseProfile::ResolveValue("TLength", 0), 3);
    EXPECT_EQ(BaseProfile::ResolveArray<int>("T"), (std::vector<int>{0, 10, 20}));
}

TEST_F(BaseProfileTest, ClearArrayDeletesItemsAndStoresTheCountZero) {
    BaseProfile::ClearArray("Absent");
    EXPECT_EQ(Stored("v1_3_AbsentLength"), R"({"$content":0,"$type":"System.Int32"})");

    BaseProfile::StoreArray(std::vector<bool>{true, false}, "Collections");
    BaseProfile::ClearArray("Collections");
    EXPECT_EQ(Stored("v1_3_Collections0"), "<absent>");
    EXPECT_EQ(Stored("v1_3_Collections1"), "<absent>");
    // The default of -1 shows that a 0 is really stored and the key is not merely absent.
    EXPECT_EQ(BaseProfile::ResolveValue("CollectionsLength", -1), 0);
}

TEST_F(BaseProfileTest, ClearValueAndClearProfileWaitForTheNextSave) {
    BaseProfile::StoreValue(1, "K");
    Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);
    BaseProfile::ClearValue("K");
    EXPECT_FALSE(BaseProfile::HasKey("K"));
    // ClearValue does not save, so the restart brings K back from the earlier StoreValue.
    store->Restart();
    EXPECT_TRUE(BaseProfile::HasKey("K"));
    BaseProfile::ClearProfile();
    // ClearProfile also removes keys that lack the v1_3_ prefix.
    EXPECT_FALSE(Prefs::HasKey("PrivacyPolicyAcceptedKey"));
    EXPECT_FALSE(BaseProfile::HasKey("K"));
}

// Puts recording steps in place of the reset's own, so the tests can see the order of calls and
// what the profile still holds at each one.
class ProgressResetTest : public ProfileTest {
protected:
    // The steps are lambdas without captures and reach the list through this static. It outlives a
    // single test, so SetUp has to clear it.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    void SetUp() override {
        ProfileTest::SetUp();
        Calls().clear();
        using Step = BaseProfile::ProgressResetStep;
        // Every step is emptied first, so that only the four set below can run.
        for (int i = 0; i < static_cast<int>(Step::Count); ++i) BaseProfile::SetProgressResetStep(static_cast<Step>(i), nullptr);
        BaseProfile::SetProgressResetStep(Step::ClearStatLevels, [] {
            // The digit tells whether SkipTraining is still stored when the step runs: 1 for yes,
            // 0 for no.
            Calls().push_back("stats:" + std::to_string(BaseProfile::HasKey("SkipTraining")));
            BaseProfile::ClearValue("Health");
        });
        BaseProfile::SetProgressResetStep(Step::ClearQwestKeys, [] { Calls().push_back("qwests"); });
        BaseProfile::SetProgressResetStep(Step::ClearCompletedTrainings, [] {
            Calls().push_back("trainings:" + std::to_string(BaseProfile::HasKey("SkipTraining")));
        });
        BaseProfile::SetProgressResetStep(Step::ClearTakenCollections, [] { Calls().push_back("collections"); });
    }
    void TearDown() override {
        using Step = BaseProfile::ProgressResetStep;
        // The steps belong to BaseProfile and not to the fixture, so they would otherwise carry
        // over into later tests.
        for (int i = 0; i < static_cast<int>(Step::Count); ++i) BaseProfile::SetProgressResetStep(static_cast<Step>(i), nullptr);
        ProfileTest::TearDown();
    }
};

TEST_F(ProgressResetTest, RunsItsStepsInOrderAndKeepsTheSystemSettings) {
    using Game::GlobalComponent::EnumNames;
    using Game::GlobalComponent::SystemSettingsList;
    for (const auto& [value, name] : EnumNames<SystemSettingsList>::values) BaseProfile::StoreValue(2, name);
    BaseProfile::StoreValue(true, "SkipTraining");
    BaseProfile::StoreValue(5, "Health");
    BaseProfile::StoreValue(100, "CameraOptimization");
    Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);

    BaseProfile::ClearBaseProfileWithoutSystemSettings();

    // SkipTraining is present in the first step and gone by the third, so the reset deletes it
    // between the two.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"stats:1", "qwests", "trainings:0", "collections"}));
    for (const auto& [value, name] : EnumNames<SystemSettingsList>::values) EXPECT_EQ(BaseProfile::ResolveValue(name, 0), 2);
    EXPECT_TRUE(BaseProfile::HasKey("CameraOptimization"));
    // This key has no v1_3_ prefix and survives the reset, though ClearProfile deletes it.
    EXPECT_EQ(Prefs::GetInt("PrivacyPolicyAcceptedKey"), 1);
    EXPECT_FALSE(BaseProfile::HasKey("SkipTraining"));
}

TEST_F(ProgressResetTest, IsDurableWhenItEnds) {
    // A reset whose last steps write nothing must still not come back after a restart.
    BaseProfile::StoreValue(true, "SkipTraining");
    BaseProfile::StoreValue(5, "Health");
    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    store->Restart();
    EXPECT_FALSE(BaseProfile::HasKey("SkipTraining"));
    // Health is deleted by the step set in SetUp, so deletions made inside a step must be saved
    // too.
    EXPECT_FALSE(BaseProfile::HasKey("Health"));
}

}  // namespace
