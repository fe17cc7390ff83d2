// Animator controllers and avatars, as the animation system reads them from the resources.
#include "fuzz/fuzz_support.h"
#include "platform/animation.h"
#include "platform/json.h"

// Parses the input once as JSON and hands the same value to the controller parser and then the
// avatar parser. Each has its own ContentError handler, so a refusal by the first still lets the
// second run; malformed JSON skips both.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const engine::Json description = engine::ParseJson(fuzz::Text(data, size), "Fuzz.controller.json");
        try {
            engine::RuntimeAnimatorController::Parse(description, "Fuzz", "Fuzz.controller.json");
        } catch (const engine::ContentError&) {
        }
        try {
            engine::Avatar::Parse(description, "Fuzz", "Fuzz.avatar.json");
        } catch (const engine::ContentError&) {
        }
    } catch (const engine::JsonError&) {
    }
    return 0;
}
