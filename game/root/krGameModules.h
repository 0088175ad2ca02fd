#pragma once
// Hooks the game's subsystems into the engine: their script types, the
// engine's access to the running game and the video mode applied at start-up. The program calls it once
// before the engine starts; calling it again changes nothing.
void RegisterGameModules();
