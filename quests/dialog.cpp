/*
 * Turns JSON text into Dialog values and back, and gives the reflection builder the fields of both
 * types. ReadDialog looks up each member and checks its type before taking the value; the checks
 * end in Fail, which throws, so a caller gets either a whole dialog or an exception. Helpers pass
 * a `place` string along, which is how a message can point at one member of one line. WriteDialog
 * produces the members ReadDialog looks for, so its text can be read back.
 */
#include "quests/dialog.h"

#include "platform/json.h"

using engine::Json;
using engine::JsonError;

namespace Game::DialogSystem {

void Dialog::DialogReplica::Describe(engine::TypeBuilder<DialogReplica>& t) {
    t.Field("Actor", &DialogReplica::Actor);
    t.Field("Replica", &DialogReplica::Replica);
}

void Dialog::Describe(engine::TypeBuilder<Dialog>& t) {
    t.Field("DialogName", &Dialog::DialogName);
    t.Field("SaveDialog", &Dialog::SaveDialog);
    t.Field("Replics", &Dialog::Replics);
}

using DialogReplica = Dialog::DialogReplica;
ENGINE_TYPE(DialogReplica, void)
ENGINE_TYPE(Dialog, void)

namespace {

// `place` is empty for the dialog object itself.
[[noreturn]] void Fail(std::string_view source, const std::string& place, std::string_view what) {
    // With source "quest", place "Replics[1]" and what "expected an object", the message is
    // "quest: Replics[1]: expected an object".
    throw JsonError(std::string(source) + ": " + (place.empty() ? "dialog" : place) + ": " + std::string(what));
}

std::string Member(const std::string& place, const char* key) { return place.empty() ? key : place + "." + key; }

// The result refers into `object`, so it is good only while that Json lives; ReadDialog copies it
// into the dialog at once. A missing member is reported at the object's place, one of the wrong
// type at its own.
const std::string& Text(const Json& object, const char* key, std::string_view source, const std::string& place) {
    const auto found = object.find(key);
    if (found == object.end()) Fail(source, place, std::string("missing \"") + key + "\"");
    if (!found->is_string()) Fail(source, Member(place, key), "expected a string");
    return found->get_ref<const std::string&>();
}

}  // namespace

Dialog ReadDialog(std::string_view text, std::string_view source) {
    const Json json = engine::ParseJson(text, source);
    if (!json.is_object()) Fail(source, "", "expected an object");
    Dialog dialog;
    dialog.DialogName = Text(json, "DialogName", source, "");
    // Optional: without it the default false stands. A present null is still an error, since null
    // is not a boolean.
    if (const auto save = json.find("SaveDialog"); save != json.end()) {
        if (!save->is_boolean()) Fail(source, "SaveDialog", "expected true or false");
        dialog.SaveDialog = save->get<bool>();
    }
    // Also optional, but when it is there it must be a string naming this type, so a record of
    // another type is turned away.
    if (const auto type = json.find("$type"); type != json.end()) {
        if (!type->is_string() || type->get_ref<const std::string&>() != Dialog::SorvaleTypeName) {
            Fail(source, "$type", "expected \"" + std::string(Dialog::SorvaleTypeName) + "\"");
        }
    }
    const auto lines = json.find("Replics");
    if (lines == json.end()) Fail(source, "", "missing \"Replics\"");
    if (!lines->is_array()) Fail(source, "Replics", "expected an array");
    dialog.Replics.reserve(lines->size());
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const std::string place = "Replics[" + std::to_string(i) + "]";
        const Json& line = (*lines)[i];
        if (!line.is_object()) Fail(source, place, "expected an object");
        // Braces evaluate left to right, so a line without either member is reported for "Actor"
        // first.
        dialog.Replics.push_back({Text(line, "Actor", source, place), Text(line, "Replica", source, place)});
    }
    return dialog;
}

std::string WriteDialog(const Dialog& dialog) {
    Json json = Json::object();
    json["DialogName"] = dialog.DialogName;
    json["SaveDialog"] = dialog.SaveDialog;
    Json lines = Json::array();
    for (const Dialog::DialogReplica& line : dialog.Replics) {
        Json entry = Json::object();
        entry["Actor"] = line.Actor;
        entry["Replica"] = line.Replica;
        lines.push_back(std::move(entry));
    }
    json["Replics"] = std::move(lines);
    json["$type"] = Dialog::SorvaleTypeName;
    return engine::DumpJson(json);
}

}  // namespace Game::DialogSystem
