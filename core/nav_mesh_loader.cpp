/*
 * Checks a relative path by its text, joins it to the content folder and loads the navigation mesh
 * found there.
 */
#include "core/nav_mesh_loader.h"

#include "platform/navigation.h"

#include <filesystem>
#include <stdexcept>

using namespace engine;

namespace Game::GlobalComponent {

void NavMeshLoader::Awake() {
    const std::filesystem::path relative(Path);
    // Joining an absolute path with `/` would discard the content folder. A Windows path such as
    // "C:x" is relative yet has a root name, hence the separate test.
    bool inside = !Path.empty() && relative.is_relative() && !relative.has_root_name();
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused even though it would
    // end up inside.
    for (const auto& part : relative) inside = inside && part != "..";
    if (!inside) throw std::invalid_argument("NavMeshLoader: the path must lie inside the content folder: \"" + Path + "\"");
    NavMesh::Load((std::filesystem::path(Runtime::Current().contentDir()) / relative).string());
}

void NavMeshLoader::Describe(TypeBuilder<NavMeshLoader>& t) { t.Field("Path", &NavMeshLoader::Path); }

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::NavMeshLoader, engine::Behaviour)
