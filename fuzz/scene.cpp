// Scene files: read, built, woken and run for a frame, then torn down.
#include "fuzz/fuzz_support.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Runtime runtime(engine::RuntimeOptions{fuzz::Content().string()});
    fuzz::Write(fuzz::Content() / "scenes/Fuzz.json", fuzz::Text(data, size));
    engine::SceneManager::LoadScene("Fuzz");
    runtime.Frame(0.02);
    engine::SceneManager::LoadScene("Empty");
    runtime.Frame(0.02);
    return 0;
}
