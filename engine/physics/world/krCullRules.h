#pragma once
// The collision pass's first rule on a candidate pair, from the two geometries'
// flags and bodies alone.
#include <cstdint>

struct krCullSide
{
    uint8_t flags = 0; // krGeometry's flag bits
    bool hasBody = false;
    bool bodyEnabled = false;
};

// True when the pair goes on to its receivers and the narrow phase.
//
// alwaysCollide on either side goes on. Otherwise by kind (query: the query flag,
// whatever else; quiet: quiet without query; plain: neither): two quiet ones are
// dropped; query with query or plain goes on; every other pair goes on when a
// body counts, and a body counts when the other side is a query or it is enabled.
bool PairPassesCullRules(const krCullSide& first, const krCullSide& second);

// The same rule from the flags alone, for the pass's hot path: the bodies are
// looked up only when the answer is NeedsBodies.
enum class krCullByFlags : uint8_t
{
    Passes,
    Dropped,
    NeedsBodies,
};
krCullByFlags CullByFlags(uint8_t first, uint8_t second);

// The body rule of PairPassesCullRules, for a pair CullByFlags left to it.
bool BodiesPassCullRules(const krCullSide& first, const krCullSide& second);
