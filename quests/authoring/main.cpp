// Writes the level's quest file: qwestgen FILE (content/resources/Quests/GameQwests.json).
#include "quests/authoring/game_qwests.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

using namespace Game::GlobalComponent::Qwest;

// Returns 0 on success and 2 for wrong arguments or any standard exception, with the message on
// stderr.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qwestgen FILE\n");
        return 2;
    }
    try {
        const QwestList list = Authoring::GameQwests();
        std::vector<Qwest*> qwests;
        // These pointers are borrowed, so the list has to outlive the writing.
        for (const auto& qwest : list.qwests) qwests.push_back(qwest.get());
        const std::filesystem::path file = argv[1];
        // A whole new file or none: written beside, then renamed over.
        const std::filesystem::path written = file.string() + ".new";
        {
            // The inner block closes the stream before the rename. The flush brings buffered write
            // errors out here, and the throw then skips the rename, so an existing quest file
            // keeps its old content.
            std::ofstream out(written, std::ios::binary | std::ios::trunc);
            out << WriteQwests(qwests) << '\n';
            if (!out.flush()) throw std::runtime_error("cannot write " + written.string());
        }
        std::filesystem::rename(written, file);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qwestgen: %s\n", error.what());
        return 2;
    }
    return 0;
}
