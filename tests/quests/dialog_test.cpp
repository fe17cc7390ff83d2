/*
 * Checks how dialog JSON is read into a Dialog and written back, and how faulty text is reported.
 * The valid cases cover a round trip and the optional parts; the faulty ones run through a table
 * that pairs each text with the start of its error message.
 */
#include "quests/dialog.h"

#include "platform/json_fwd.h"

#include <gtest/gtest.h>

#include <string>

using namespace Game::DialogSystem;

namespace {

TEST(DialogReaderTest, ReadsTheQuestFormWithOrWithoutItsTypeAndWritesItBack) {
    const std::string plain =
        R"({"DialogName":"q_intro_start","SaveDialog":false,"Replics":[{"Actor":"Mentor","Replica":"Welcome to the city."},)"
        R"({"Actor":"Hero","Replica":"Où est la gare ?"}]})";
    const Dialog dialog = ReadDialog(plain, "test");
    EXPECT_EQ(dialog.DialogName, "q_intro_start");
    ASSERT_EQ(dialog.Replics.size(), 2u);
    EXPECT_EQ(dialog.Replics[1].Actor, "Hero");
    EXPECT_EQ(dialog.Replics[1].Replica, "Où est la gare ?");

    const std::string written = WriteDialog(dialog);
    // The closing brace is left out of the comparison because the writer puts the $type member
    // before it; up to there both texts must match byte for byte, member order included.
    EXPECT_EQ(written.substr(0, plain.size() - 1), plain.substr(0, plain.size() - 1));
    EXPECT_TRUE(written.ends_with(R"(,"$type":"Game.DialogSystem.Dialog"})")) << written;
    EXPECT_EQ(ReadDialog(written, "test"), dialog);
}

TEST(DialogReaderTest, MissingSaveMarkAndNoLinesAreStillADialog) {
    // An absent SaveDialog reads as false and an empty Replics array is accepted, whereas leaving
    // out Replics altogether is an error in the table below.
    const Dialog dialog = ReadDialog(R"({"DialogName":"empty","Replics":[]})", "test");
    EXPECT_FALSE(dialog.SaveDialog);
    EXPECT_TRUE(dialog.Replics.empty());
}

// Each error names the text it came from and the place of the fault.
TEST(DialogReaderTest, ABadDialogNamesItsSourceAndPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Indices in the messages count from zero: with one good line followed by 3, the fault is at
    // Replics[1].
    const Case cases[] = {
        {R"({"DialogName":"a","Replics":[)", "q_x.StartDialog: at byte"},
        {R"([1,2])", "q_x.StartDialog: dialog: expected an object"},
        {R"({"Replics":[]})", "q_x.StartDialog: dialog: missing \"DialogName\""},
        {R"({"DialogName":7,"Replics":[]})", "q_x.StartDialog: DialogName: expected a string"},
        {R"({"DialogName":"a","SaveDialog":"yes","Replics":[]})", "q_x.StartDialog: SaveDialog: expected true or false"},
        {R"({"DialogName":"a"})", "q_x.StartDialog: dialog: missing \"Replics\""},
        {R"({"DialogName":"a","Replics":{}})", "q_x.StartDialog: Replics: expected an array"},
        {R"({"DialogName":"a","Replics":[{"Actor":"A","Replica":"ok"},3]})", "q_x.StartDialog: Replics[1]: expected an object"},
        {R"({"DialogName":"a","Replics":[{"Actor":"A"}]})", "q_x.StartDialog: Replics[0]: missing \"Replica\""},
        {R"({"DialogName":"a","Replics":[{"Actor":null,"Replica":"x"}]})", "q_x.StartDialog: Replics[0].Actor: expected a string"},
        {R"({"DialogName":"a","Replics":[],"$type":"Game.Other"})", "q_x.StartDialog: $type: expected \"Game.DialogSystem.Dialog\""},
    };
    for (const Case& c : cases) {
        try {
            ReadDialog(c.text, "q_x.StartDialog");
            // Reached only if the faulty text was read without an exception; the loop then carries
            // on with the remaining cases.
            ADD_FAILURE() << "read: " << c.text;
        } catch (const engine::JsonError& error) {
            // Only the beginning is compared, so the byte offset after "at byte" is left open.
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
        }
    }
}

}  // namespace
