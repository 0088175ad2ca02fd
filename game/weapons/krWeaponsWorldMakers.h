#pragma once
// Registers what the world makes of the weapons: the explosion that broken
// world objects leave.
void RegisterWeaponsWorldMakers();
