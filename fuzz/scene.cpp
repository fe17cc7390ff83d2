// Scene files: read, built, woken and run for a frame, then torn down.
#include "fuzz/fuzz_support.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the stores it saves into at its end are gone by then.
    static engine::Runtime& runtime = *new engine::Runtime(engine::RuntimeOptions{fuzz::Content().string()});
    fuzz::Write(fuzz::Content() / "scenes/Fuzz.json", fuzz::Text(data, size));
    engine::SceneManager::LoadScene("Fuzz");
    runtime.Frame(0.02);
    engine::SceneManager::LoadScene("Empty");
    runtime.Frame(0.02);
    return 0;
}
