// The profile's stored texts: read as untyped values, as the value trees the stored settings
// hold, and as the typed values and dictionaries the profile keeps; a tree read is written again.
#include "core/sorvale_serializier.h"
#include "fuzz/fuzz_support.h"

#include <map>

using namespace Game::GlobalComponent;

template <class T>
void Read(std::string_view text) {
    try {
        SorvaleSerializier::JSONDeserialize<T>(text);
    } catch (const SorvaleError&) {
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    try {
        SorvaleSerializier::JSONDeserialize(text);
    } catch (const SorvaleError&) {
    }
    Read<int>(text);
    Read<float>(text);
    Read<std::string>(text);
    Read<std::map<std::string, bool>>(text);
    Read<std::map<int, int>>(text);
    try {
        const SorvaleValue tree = SorvaleSerializier::JSONDeserialize<SorvaleValue>(text);
        Read<SorvaleValue>(SorvaleSerializier::JSONSerialize(tree));
    } catch (const SorvaleError&) {
    }
    return 0;
}
