// Dialog texts from the quest file: a text read is a dialog, or an error; a dialog read is
// written and read back the same.
#include "fuzz/fuzz_support.h"
#include "platform/json_fwd.h"
#include "quests/dialog.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Game::DialogSystem;
    Dialog dialog;
    try {
        dialog = ReadDialog(fuzz::Text(data, size), "fuzz");
    } catch (const engine::JsonError&) {
        return 0;
    }
    if (!(ReadDialog(WriteDialog(dialog), "fuzz again") == dialog)) std::abort();
    return 0;
}
