#pragma once
// What the weapons that light their turret's node share: the material blocks
// of the node, and the damage multiplier they take.
#include <vector>

class krShaderParams;
struct krSubMesh;

// Every material block of every batch of the node, in order; none for null.
std::vector<krShaderParams*> NodeMaterialBlocks(const krSubMesh* node);

// A multiplier that is not a finite number of 0 or more would make every later
// shot's damage meaningless: such a one is refused.
bool AcceptableDamageMultiplier(float multiplier);
