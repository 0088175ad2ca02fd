#pragma once
// The palette's factories of the world kinds whose nodes exist, by tool number.
#include <cstdint>

class krEditNodeFactory;

// Null for a tool of no world kind, or of one whose node does not exist yet.
krEditNodeFactory* WorldKindFactory(int32_t tool);
