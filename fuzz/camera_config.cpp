// Camera configuration files: the data folder's override of a configuration class, read over
// the built-in modes when the class loads its defaults.
#include "camera/third_person_config.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Runtime runtime(engine::RuntimeOptions{fuzz::Content().string()});
    static ThirdPersonConfig* config = engine::GameObject::Create("Camera")->AddComponent<ThirdPersonConfig>();
    fuzz::Write(config->DefaultConfigPath(), fuzz::Text(data, size));
    config->LoadDefault();
    runtime.Frame(0.02);
    return 0;
}
