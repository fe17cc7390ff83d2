// A dialog: who says what, line by line. Dialogs travel as JSON text inside the quest file's
// fields: {"DialogName": "...", "SaveDialog": false, "Replics": [{"Actor": "...", "Replica": "..."}]},
// with or without a trailing "$type" member.
#pragma once

#include "platform/reflect.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game::DialogSystem {

class Dialog {
public:
    static constexpr std::string_view SorvaleTypeName = "Game.DialogSystem.Dialog";

    struct DialogReplica {
        std::string Actor;
        std::string Replica;
        bool operator==(const DialogReplica&) const = default;
        static void Describe(engine::TypeBuilder<DialogReplica>& t);
    };

    // Two dialogs with the same name are the same dialog.
    std::string DialogName;
    // An authoring mark: picked for saving.
    bool SaveDialog = false;
    std::vector<DialogReplica> Replics;

    bool operator==(const Dialog&) const = default;
    static void Describe(engine::TypeBuilder<Dialog>& t);
};

// Reads a dialog from JSON text; throws engine::JsonError naming `source` and the place
// ("Replics[1].Actor") of what is wrong. Unknown members are ignored.
Dialog ReadDialog(std::string_view text, std::string_view source);

// The JSON text of a dialog, "$type" last.
std::string WriteDialog(const Dialog& dialog);

}  // namespace Game::DialogSystem
