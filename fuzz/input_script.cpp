// Input scripts (the headless game's --input files).
#include "fuzz/fuzz_support.h"
#include "platform/reflect.h"
#include "platform/input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::InputScript::Parse(fuzz::Text(data, size), "fuzz.txt");
    } catch (const engine::ContentError&) {
    }
    return 0;
}
