#pragma once
// Hooks the game's subsystems into the engine: their script types and the
// engine's access to the running game. The program calls it once before the
// engine starts; calling it again changes nothing.
void RegisterGameModules();
