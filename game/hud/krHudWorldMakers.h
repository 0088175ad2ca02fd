#pragma once
// Lets the world make the HUD and its map.
void RegisterHudWorldMakers();
