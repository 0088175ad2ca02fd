#pragma once
// The developer script functions that make a level's visibility file inside
// the running game: place nodes, compile, merge, save, show and clear. Each
// works on the racing scene that its game registered last, while it lives;
// they are registered only with the debug switch on.
#include <cstdint>
#include <vector>

class krRacingScene;
class krRunningGame;
class krVisNode;
struct krVisEntry;

// With the debug switch on, the placement and compile commands; they work on
// the racing scene of the game bound with their script host that registered
// last, while it lives, and refuse once it is gone.
void RegisterVisCommands(krRacingScene& scene, krRunningGame& game);

// Every node receives the lists its neighbours had before the merge: nodes
// closer than 2.1 times the larger of their radii and threshold. The traffic
// lists are not merged.
void MergeVisNodes(krRacingScene& scene, float threshold);
// The source entries' entities and vis nodes the target does not hold yet,
// appended in the source's order.
void MergeVisLists(const std::vector<krVisEntry>& source, krVisNode& target);
// The nodes leave the list (kept alive until the scene goes); the compile
// cursor becomes 0, the split range stays.
void ClearVisNodes(krRacingScene& scene);
