// The stored hero roster ("data_character"): a text read is the roster, or an error with the
// roster untouched; a roster read and grown to the game's heroes is written and read back the same.
#include "core/manager.h"
#include "fuzz/fuzz_support.h"
#include "hero/herodata.h"
#include "platform/engine/log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::LogCapture quiet;
    DataCharacter roster;
    if (!Manager::ReadStored("data_character", fuzz::Text(data, size), roster)) {
        if (!(roster == DataCharacter())) std::abort();
        return 0;
    }
    const std::size_t stored = roster.characters.size();
    roster.Extend(HERODATA::kCount);
    if (roster.characters.size() < static_cast<std::size_t>(HERODATA::kCount) || roster.characters.size() < stored) std::abort();
    DataCharacter again;
    if (!Manager::ReadStored("data_character", engine::ToJson(roster), again) || !(again == roster)) std::abort();
    return 0;
}
