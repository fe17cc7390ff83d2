// Name hashes and the state queries that compare them.
#include "platform/animation.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

// The reflected CRC-32 (polynomial 0xEDB88320), built once.
const std::array<std::uint32_t, 256>& CrcTable() {
    // A function-local static is built on the first call, and the language guarantees that this
    // happens once even if several threads arrive together.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

// Case matters, and the unsigned result is reinterpreted as an int, so hashes may be negative:
// "123456789" gives 0xCBF43926, which is -873187034.
int Animator::StringToHash(std::string_view name) {
    const auto& table = CrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = table[(crc ^ ch) & 0xFF] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

// Matches the state name alone or the path with its layer in front, such as "Run" or "Base.Run".
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

}  // namespace engine
