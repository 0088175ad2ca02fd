#pragma once
// Stand-in for the animated-texture clock until the video subsystem is built.
// Delete with the other stand-ins of this folder.

// The seconds TickAnimatedTextures has been given so far, and a way to restart it.
float AnimatedTextureStandInTime();
void ResetAnimatedTextureStandIn();
