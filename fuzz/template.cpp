// Template files: read by a scene that places two copies, woken and run for a frame.
#include "fuzz/fuzz_support.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path content = fuzz::Content();
    fuzz::Write(content / "scenes/Placed.json", R"({"objects": [{"template": "Fuzz/Input"}, {"template": "Fuzz/Input", "children": [{"name": "Extra"}]}]})");
    fuzz::Write(content / "resources/Fuzz/Input.prefab.json", fuzz::Text(data, size));
    // Templates are kept by the runtime once read: each input gets a runtime of its own.
    engine::Runtime runtime(engine::RuntimeOptions{content.string()});
    engine::SceneManager::LoadScene("Placed");
    runtime.Frame(0.02);
    return 0;
}
