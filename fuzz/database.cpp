// The stored play statistics ("pintler"): a text read is the record, or an error with the record
// untouched; a record read is written and read back the same.
#include "core/manager.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::LogCapture quiet;
    Database record;
    if (!Manager::ReadStored("pintler", fuzz::Text(data, size), record)) {
        if (!(record == Database())) std::abort();
        return 0;
    }
    Database again;
    if (!Manager::ReadStored("pintler", engine::ToJson(record), again) || !(again == record)) std::abort();
    return 0;
}
