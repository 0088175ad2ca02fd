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
