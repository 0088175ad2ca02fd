#pragma once
// Stand-in for the game-start script commands until they are built: only
// PlayMovie(file name), which plays a movie to its end and returns nothing.
// Delete with the other stand-ins of this folder.
class krLuaHost;

void RegisterGameStartCommands(krLuaHost& host);
