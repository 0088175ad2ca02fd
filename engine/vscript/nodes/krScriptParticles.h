#pragma once
// What others may ask of a particle node's state.
#include <cstddef>

// The particles alive in the node; 0 for no node.
size_t CountScriptParticles(const void* node);
