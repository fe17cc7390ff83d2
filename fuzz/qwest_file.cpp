// The quest file's reader: any text loads what it can and says why it left the rest out; what
// loaded is written again and reads back whole, to the same text.
#include "fuzz/fuzz_support.h"
#include "quests/qwest_file.h"

#include <cstdlib>
#include <vector>

using namespace Game::GlobalComponent::Qwest;

namespace {

std::vector<Qwest*> Quests(const QwestList& list) {
    std::vector<Qwest*> out;
    for (const auto& q : list.qwests) out.push_back(q.get());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QwestList list = ReadQwests(fuzz::Text(data, size), "fuzz");
    const std::string written = WriteQwests(Quests(list));
    const QwestList again = ReadQwests(written, "written");
    if (!again.errors.empty() || again.qwests.size() != list.qwests.size()) std::abort();
    if (WriteQwests(Quests(again)) != written) std::abort();
    return 0;
}
