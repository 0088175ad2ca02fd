#pragma once
// The key bindings as the program starts with them: registered under their
// menu names, and player 0's previous- and next-track keys handed to the music
// nodes.
void RegisterGameKeyBindings();
