#pragma once
// Hooks the game's subsystems into the engine: their script types, the
// engine's access to the running game and the video mode applied at start-up.
// The program calls it once before the engine starts, with the house that owns
// its game; calling it again changes nothing but the house.
class krGameHouse;

void RegisterGameModules(krGameHouse& house);
