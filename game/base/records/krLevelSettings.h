#pragma once
// The level settings of one game: what a mission's start node publishes while
// the mission is pre-read, for the level load that follows. Empty or 0 until a
// start node sets them.
#include "engine/core/base/krString.h"

#include <cstdint>

struct krLevelSettings
{
    // The world file, "Maps\World.KRW" unless the start node names another.
    krString mapFile;
    // The loading menu ("Menu\Loading.krMenu" unless the start node names a
    // .krMenu); the level archive "KRD\<menu>.KRX" is named after it.
    krString loadScreen;
    // The first texture search folder while the level runs.
    krString textureDir;
    // Load without a loading screen.
    uint8_t fastLoad = 0;
    // Handed to the loading screen.
    uint8_t loadScreenInput = 0;
};
