// The project settings (layers, tags, collision matrix), read when a runtime starts.
#include "fuzz/fuzz_support.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path content = fuzz::Folder() / "settings-content";
    fuzz::Write(content / "settings/project.json", fuzz::Text(data, size));
    try {
        engine::Runtime runtime(engine::RuntimeOptions{content.string()});
        runtime.Frame(0.02);
    } catch (const engine::ContentError&) {
    } catch (const engine::JsonError&) {
    }
    return 0;
}
