#pragma once
// Starting a single-player game: the game root is made when there is none,
// the local player and 32 AI drivers join its list, and the mission starts.
// Until the mission triggers are built this lives with the game root.
#include "engine/core/base/krString.h"
#include "game/base/records/krPlayerSetup.h"

#include <vector>

class krGameHouse;

void CreateSinglePlayerGame(krGameHouse& house, const krString& missionPath);
// The local player, then 32 AI drivers, as a single-player game lists them.
void AppendSinglePlayerSetups(std::vector<krPlayerSetup>& setups);
