#pragma once
// Stand-in for the game's video-mode option until the game's option menus are
// built: the start-up application of the video mode. Delete with
// krVideoModeStandIn.cpp when the option menus land.

// Creates the engine's renderer in the mode of "VideoMode" ("desktop" when the
// variable is missing or empty), when the engine has a video device, and restarts the
// frame timer.
void ApplyVideoMode();
