// The save keeper: its stored figures on a first run and after, unreadable stored texts, the one
// surviving copy, the play time counted at each pause, the save at quit, toasts and the wipe.
#include "core/manager.h"
#include "ui/clear_prefs_button.h"

#include "profile_fixture.h"

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/temp_folder.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Scenes "Menu" and "Game", each with a keeper of three heroes.
class ManagerTest : public core_testing::ProfileTest {
protected:
    // Writes both scene files before any runtime exists, since Start opens its runtime on this
    // content folder and loads a scene from it by name.
    void SetUp() override {
        ProfileTest::SetUp();
        Files::CreateDirectory(content / "scenes");
        const std::string keeper = R"({"name":"Keeper","components":[{"type":"Manager","setting":{"listIdCharacter":["a","b","c"]}}]})";
        Scene("Menu", keeper);
        Scene("Game", keeper + R"(,{"name":"City"})");
    }
    // The runtime goes first because its end still saves the record, and that save needs the store
    // the base fixture set up.
    void TearDown() override {
        runtime.reset();
        ProfileTest::TearDown();
    }
    void Scene(const std::string& name, const std::string& objects) {
        Files::WriteAllText(content / ("scenes/" + name + ".json"), R"({"objects":[)" + objects + "]}");
    }
    // Opens a runtime on the test content and returns the keeper that woke in the scene. Stored
    // texts a test wants read back must be set before this call, as the keeper reads them while it
    // starts.
    Manager& Start(const std::string& scene) {
        runtime = std::make_unique<Runtime>(RuntimeOptions{content.path().string()});
        SceneManager::LoadScene(scene);
        // Loaded in the first frame, started in the second.
        Step(2);
        Manager* keeper = Manager::instance();
        // Throwing ends the test with a clear message; returning through a null pointer would
        // crash the whole run.
        if (!keeper) throw std::runtime_error("no keeper woke");
        return *keeper;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Frame(0.02);
    }
    // Goes into the pause and straight out again with no frame between, so the play time counted
    // is exactly what the earlier steps added.
    void Pause() {
        runtime->SetApplicationPaused(true);
        runtime->SetApplicationPaused(false);
    }
    // The user properties queued so far (the stand-in writes at once), as "name=value".
    std::vector<std::string> UserProperties() const {
        std::vector<std::string> sent;
        // A queue file that does not exist yet reads as empty text and gives an empty list, so a
        // test in which nothing was sent needs no special case.
        std::istringstream text(Files::ReadAllText(data.path() / "sdk/analytics_queue.jsonl").value_or(""));
        for (std::string line; std::getline(text, line);) {
            const Json entry = ParseJson(line, "analytics queue");
            // Entries of other kinds share the file and are skipped; the order of the lines is
            // kept, so tests can compare the order of sending too.
            if (entry["kind"] == "userProperty") sent.push_back(entry["name"].get<std::string>() + "=" + entry["value"].get<std::string>());
        }
        return sent;
    }

    // Members are destroyed in reverse order, so the runtime would go before the two folders even
    // if TearDown had not already dropped it.
    const TestDataFolder data;
    TempFolder content;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(ManagerTest, AFirstRunStoresFourZerosAndOnlyTheFirstHeroUnlocked) {
    Start("Menu");
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Stored("pintler"), R"({"_timePlay":0,"_timePlayLevel":0,"_iapCount":0,"_adsCount":0})");
    const std::string roster = R"({"currentCharacter":0,"characters":[{"id":0,"countVideo":0,"isUnlock":true},)"
                               R"({"id":1,"countVideo":0,"isUnlock":false},{"id":2,"countVideo":0,"isUnlock":false}]})";
    EXPECT_EQ(Stored("data_character"), roster);
    // The roster is kept at once, not at the store's next save.
    ASSERT_TRUE(store->saved().contains("data_character"));
    EXPECT_EQ(std::get<std::string>(store->saved().at("data_character")), roster);
}

TEST_F(ManagerTest, StoredFiguresAreReadBackAndAShorterRosterGetsTheNewHeroesLocked) {
    Prefs::SetString("pintler", R"({"_timePlay":120,"_timePlayLevel":60,"_iapCount":1,"_adsCount":2})");
    // Two heroes are stored while the scene's keeper lists three. The stored two keep their
    // figures, and the third is added as id 2 with no videos and locked.
    Prefs::SetString("data_character", R"({"currentCharacter":1,"characters":[{"id":0,"countVideo":0,"isUnlock":true},)"
                                       R"({"id":1,"countVideo":1,"isUnlock":true}]})");
    Manager& keeper = Start("Menu");
    ASSERT_TRUE(Manager::database);
    EXPECT_EQ(Manager::database->TimePlay(), 120);
    EXPECT_EQ(Manager::database->TimePlayLevel(), 60);
    EXPECT_EQ(Manager::database->IAPCount(), 1);
    EXPECT_EQ(Manager::database->AdsCount(), 2);
    EXPECT_EQ(keeper.dataCharacter.currentCharacter, 1);
    const std::vector<CharacterDB> expected{{0, 0, true}, {1, 1, true}, {2, 0, false}};
    EXPECT_EQ(keeper.dataCharacter.characters, expected);
    EXPECT_EQ(Stored("pintler"), R"({"_timePlay":120,"_timePlayLevel":60,"_iapCount":1,"_adsCount":2})");
    // The grown roster is stored at once.
    ASSERT_TRUE(store->saved().contains("data_character"));
    EXPECT_EQ(std::get<std::string>(store->saved().at("data_character")), R"({"currentCharacter":1,"characters":[{"id":0,"countVideo":0,"isUnlock":true},)"
                                        R"({"id":1,"countVideo":1,"isUnlock":true},{"id":2,"countVideo":0,"isUnlock":false}]})");
}

TEST_F(ManagerTest, AnUnreadableStoredTextGivesANewRecordAndAnErrorNamingIt) {
    struct Case {
        const char* key;
        const char* text;
    };
    // The texts fail in different ways: some are no JSON at all or break off, others parse but
    // hold the wrong kind of value, such as a word for a number or a number for a list.
    const Case cases[] = {
        {"pintler", "not json"},
        {"pintler", R"({"_timePlay":"ten"})"},
        {"pintler", "[1,2]"},
        {"pintler", ""},
        {"data_character", R"({"currentCharacter":0,"characters":5})"},
        {"data_character", R"({"characters":[{"id":0,"isUnlock":"yes"}]})"},
        {"data_character", "{\"currentCharacter\":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // Leaves the bad text as the one stored key, so the record of the previous case, written
        // at its pause and its end, cannot be read back here.
        Prefs::DeleteAll();
        Prefs::SetString(c.key, c.text);
        // Opened before the start because the error is logged while the keeper reads its records.
        LogCapture log;
        Manager& keeper = Start("Menu");
        EXPECT_TRUE(log.Contains(LogType::Error, "stored '" + std::string(c.key) + "'"));
        ASSERT_TRUE(Manager::database);
        // Both records are checked whichever key was bad: the other key is absent, so it must give
        // a new record as well.
        EXPECT_EQ(*Manager::database, Database());
        EXPECT_EQ(keeper.dataCharacter, DataCharacter(3));
        // The new record is written at its next save, like any other.
        Step(60);
        Pause();
        EXPECT_EQ(Stored("pintler"), R"({"_timePlay":1,"_timePlayLevel":0,"_iapCount":0,"_adsCount":0})");
        // Ended here and not left to the next Start, which would build the new runtime before
        // letting go of the old one.
        runtime.reset();
    }
}

TEST_F(ManagerTest, ALaterKeeperGivesWayAndTheFirstKeepsItsRecords) {
    Manager& first = Start("Menu");
    // Changed in memory and not stored, so a second keeper that took over with the records it read
    // would show 0 here instead of 2.
    first.dataCharacter.currentCharacter = 2;
    SceneManager::LoadScene("Game");
    Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
    EXPECT_EQ(Manager::instance(), &first);
    // The second scene file brings a keeper of its own, so a count of one means that the newcomer
    // has gone by the second frame.
    EXPECT_EQ(FindObjectsOfType<Manager>().size(), 1u);
    EXPECT_EQ(first.dataCharacter.currentCharacter, 2);
}

TEST_F(ManagerTest, APauseCountsWholeSecondsCarriesThePartSecondAndSavesWhatItCounted) {
    Start("Menu");
    Step(75);  // 1.5 s
    Pause();
    EXPECT_EQ(Manager::database->TimePlay(), 1);
    EXPECT_EQ(Stored("pintler"), R"({"_timePlay":1,"_timePlayLevel":0,"_iapCount":0,"_adsCount":0})");
    EXPECT_EQ(std::get<std::string>(store->saved().at("pintler")), Stored("pintler")) << "a pause saves the store";
    Step(75);  // 3.0 s in all
    // A resume with no pause before it: the 1.5 s run since the last count must stay uncounted
    // until the next pause.
    runtime->SetApplicationPaused(false);
    EXPECT_EQ(Manager::database->TimePlay(), 1) << "a resume counts nothing";
    Pause();
    // 1.5 s and 1.5 s make 3.0 s. Dropping the part second at the first pause would give 1 + 1 =
    // 2.
    EXPECT_EQ(Manager::database->TimePlay(), 3) << "the half seconds add up";
    EXPECT_EQ(Manager::database->TimePlayLevel(), 0) << "the menu is no play in the city";

    SceneManager::LoadScene("Game");
    Step(100);  // 2 s in the city
    Pause();
    EXPECT_EQ(Manager::database->TimePlay(), 5);
    // The city's time runs from the start, the menu time included.
    EXPECT_EQ(Manager::database->TimePlayLevel(), 5);
    EXPECT_EQ(Stored("pintler"), R"({"_timePlay":5,"_timePlayLevel":5,"_iapCount":0,"_adsCount":0})");
    // The two pauses in the menu send the total alone; the one in the city sends the total and
    // then the city figure. The resume between them sends nothing.
    const std::vector<std::string> expected{"time_play=1", "time_play=3", "time_play=5", "time_play_level=5"};
    EXPECT_EQ(UserProperties(), expected);
}

TEST_F(ManagerTest, EachSetterSendsItsFigureAndQuittingSavesTheRecord) {
    Start("Menu");
    // The two figures are sent as they are set, in that order, with no pause needed.
    Manager::database->SetIAPCount(2);
    Manager::database->SetAdsCount(7);
    // Destroying the runtime is the quit. No pause came before it, so the figures found in the
    // store afterwards were saved by the quit itself.
    runtime.reset();
    EXPECT_EQ(std::get<std::string>(store->saved().at("pintler")), R"({"_timePlay":0,"_timePlayLevel":0,"_iapCount":2,"_adsCount":7})");
    const std::vector<std::string> expected{"iap_count=2", "ads_count=7"};
    EXPECT_EQ(UserProperties(), expected);
}

TEST_F(ManagerTest, AToastIsShownAndTheWipeDeletesEveryKeyWithoutSaving) {
    Start("Menu");
    {
        LogCapture log;
        Manager::ShowMessage("Video is not ready");
        EXPECT_TRUE(log.Contains(LogType::Log, "Toast: Video is not ready"));
    }
    // A key the keeper does not own, to show that the wipe covers the whole store and not just the
    // two records.
    Prefs::SetInt("v1_3_Money", 5);
    // Taken right before the click, since earlier steps have saved already; an equal count
    // afterwards means the wipe itself saved nothing.
    const int saves = store->saveCount();
    GameObject::Create("Settings")->AddComponent<ClearPrefsButton>()->Click();
    EXPECT_FALSE(Prefs::HasKey("pintler"));
    EXPECT_FALSE(Prefs::HasKey("data_character"));
    EXPECT_FALSE(Prefs::HasKey("v1_3_Money"));
    EXPECT_EQ(store->saveCount(), saves);
}

}  // namespace
