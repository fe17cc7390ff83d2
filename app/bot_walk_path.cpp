#include "app/bot_walk_path.h"

#include "app/bot_steering.h"
#include "hero/player.h"
#include "platform/engine.h"
#include "platform/render.h"

using namespace engine;

namespace app {

namespace {

// Every area but water: the hero walks round the lake and the harbour.
int WalkableAreas() {
    const int water = NavMesh::GetAreaFromName("Water");
    return water < 0 ? NavMesh::AllAreas : NavMesh::AllAreas & ~(1 << water);
}

}  // namespace

void BotWalkPath::FindPath(Vector3 from, Vector3 goal, double time) {
    foundAt = time;
    pathGoal = goal;
    corner = 0;
    havePath = false;
    const int areas = WalkableAreas();
    NavMeshHit start, end;
    if (!NavMesh::SamplePosition(from, start, MeshSearch, areas) || !NavMesh::SamplePosition(goal, end, MeshSearch, areas)) return;
    havePath = NavMesh::CalculatePath(start.position, end.position, areas, path) && !path.corners().empty();
}

bool BotWalkPath::Walk(InputSystem& input, Vector3 goal, float reached, double time) {
    const Camera* camera = Camera::main();
    const auto* hero = BotHero();
    if (!camera || !hero) return true;
    const Vector3 from = hero->transform()->position();
    heading = goal;
    if (Flat(goal - from).magnitude() < reached) return true;
    if (time - foundAt >= RepathSeconds || Flat(goal - pathGoal).magnitude() > GoalMoved) FindPath(from, goal, time);
    if (havePath) {
        const auto& corners = path.corners();
        // The first corner is where the hero stood when the path was found.
        while (corner < corners.size() && Flat(corners[corner] - from).magnitude() < CornerReached) ++corner;
        if (corner < corners.size()) heading = corners[corner];
    }
    // Round a point to keep clear of, on the side the way already leans to.
    for (const Vector3 point : clear) {
        const Vector3 off = Flat(from - point);
        if (off.magnitude() >= clearRadius || Flat(goal - point).magnitude() < clearRadius) continue;
        const Vector3 way = Flat(heading - from).normalized();
        Vector3 side(way.z, 0, -way.x);
        if (Vector3::Dot(side, off) < 0) side = side * -1.0f;
        heading = from + (way + side * 3.0f).normalized() * 2.0f;
    }
    StickTowards(input, *camera, from, heading);
    return false;
}

}  // namespace app
