// Navigation: a mesh of walkable surface built from plain geometry, path and surface queries on
// it, agents that follow paths over it, and obstacles that carve holes in it at run time.
//
// Conventions:
// - Areas are "Walkable" (0), "Not Walkable" (1), "Jump" (2) and "Water" (3); an area mask has bit
//   1 << index for each area a query may cross. "Not Walkable" geometry blocks but is never walked.
// - A mesh triangle faces up when its corners run clockwise seen from above (the engine's front
//   faces); only faces flatter than the agent slope are walkable.
// - An agent moves its transform unless `updatePosition` is off; then it follows the body, which
//   the game moves toward `steeringTarget` or along `desiredVelocity` itself, and only steers.
// - Agents step once per frame after Update, on scaled time.
// - Carving: an obstacle enabled, disabled or resized changes the mesh before the next query; a
//   moved one is seen at the next agent step (after Update) or the next frame's start.
#pragma once

#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
