// Camera configuration files: the data folder's override of a configuration class, read over
// the built-in modes when the class loads its defaults.
#include "camera/third_person_config.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the stores it saves into at its end are gone by then.
    static engine::Runtime& runtime = *new engine::Runtime(engine::RuntimeOptions{fuzz::Content().string()});
    static ThirdPersonConfig* config = engine::GameObject::Create("Camera")->AddComponent<ThirdPersonConfig>();
    fuzz::Write(config->DefaultConfigPath(), fuzz::Text(data, size));
    config->LoadDefault();
    runtime.Frame(0.02);
    return 0;
}
