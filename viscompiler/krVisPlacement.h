#pragma once
// Placing the racing scene's vis nodes before a compile: above the car nets
// and "VIS" markers, on a grid over the level, at the player's camera, and
// outwards from the nodes placed last. A new point is dropped when the
// nearest node lies within its radius, so repeated placement does not pile
// nodes up. Every placement renumbers the nodes. Tools only, main thread.
#include "engine/core/math/krVertex.h"

#include <cstdint>

class krRacingScene;
class krVisSampleNode;

// Whether a node was added at the point; without a hit straight down within
// 100 units a probed point is dropped. A dropped active point makes an
// inactive nearest node active when nothing lies between them.
bool AddVisNode(krRacingScene& scene, const krVertex& position, float radius, bool probeGround, uint8_t active);
// The nodes become those above the track nodes of both car nets (radius
// spacing) and the "VIS" markers (radius spacing / 50), at mid-height of the
// room above ("VisHeight", default 10).
void GenerateTrafficVisNodes(krRacingScene& scene, float spacing);
// Adds nodes 10 above the ground on a grid over the level's world box.
// Refused (false, a console line) for a spacing that is not positive or that
// would cast more than kMaxGridPoints rays.
bool GenerateGridVisNodes(krRacingScene& scene, float spacing);
// A node at the first player's camera, computed at once. False without one.
bool AddCameraVisNode(krRacingScene& scene);
// Splits the active nodes of the split range; the range becomes the nodes
// added. Refused for a distance that is not positive.
bool SplitVisNodes(krRacingScene& scene, float distance);
// Ten probes around the node; the number of nodes added.
int32_t SplitVisNode(krRacingScene& scene, const krVisSampleNode& node, float distance);

inline constexpr double kMaxGridPoints = 1e6;
