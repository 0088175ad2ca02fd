#pragma once
// Where a race driver's target lies and the car-net nodes it plans to: a
// race checkpoint's nodes nearest its gate. The race modes say which entities
// are checkpoints and hand over their nodes (they set the lookup at
// start-up); any other entity, and every entity while no lookup is set, is no
// target.
#include "game/ai/krPathFinder.h"

class krMessageReceiver;
struct krVertex;

// True, with the goal nodes, when the entity is a race checkpoint.
using krRaceGoalLookup = bool (*)(const krMessageReceiver& target, krNetNodeList& goals);
// Returns the lookup it replaces.
krRaceGoalLookup SetRaceGoalLookup(krRaceGoalLookup lookup);
bool GetRaceGoals(const krMessageReceiver* target, krNetNodeList& goals);

// The entity's position as it answers krOrientation; (0, 0, 0) for an entity
// that does not answer.
krVertex AskPosition(krMessageReceiver* entity);
