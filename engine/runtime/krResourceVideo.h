#pragma once
// Where resources that do not wait for a window are made (level meshes,
// visibility compiles): the engine's video device when it has one, or else a
// windowless device over the headless graphics layer, made on first use and
// kept for the rest of the program, which never presents. The engine's video
// pointer stays null without a window.
class krEngine;
class krVideo;

krVideo* GetResourceVideo(const krEngine& engine);
