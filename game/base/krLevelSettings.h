#pragma once
// The level settings: what a mission's start node publishes while the mission
// is pre-read, for the level load that follows, and the flag of a requested
// deferred load. Program-wide; empty or 0 at program start. Inline, so that the
// mission reader writes them without a link to the game root.
#include "engine/core/base/krString.h"
#include "engine/menu/krMenu.h"

#include <cstdint>

// The world file, "Maps\World.KRW" unless the start node names another.
inline krString LevelMapFile;
// The loading menu ("Menu\Loading.krMenu" unless the start node names a .krMenu);
// the level archive "KRD\<menu>.KRX" is named after it.
inline krString LevelLoadScreen;
// The first texture search folder while the level runs.
inline krString LevelTextureDir;
// Load without a loading screen.
inline uint8_t LevelFastLoad = 0;
// Handed to the loading screen.
inline uint8_t LevelLoadScreenInput = 0;
// LevelLoadPending (krMenu.h): a deferred load waits for the game context's
// next frame; the menus sit still meanwhile.
