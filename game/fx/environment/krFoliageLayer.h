#pragma once
// A layer of a foliage: its bits in the cell words, the instances a cell of
// each level gets, and the seed mixed into each cell's placement. The kinds
// draw what the map says in their own way.
#include "game/fx/environment/krFoliageTypes.h"

#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

class krFoliage;
struct krLevelFoliageLayer;
struct krRenderContext;

class krFoliageLayer
{
public:
    krFoliageLayer() = default;
    virtual ~krFoliageLayer() = default;
    krFoliageLayer(const krFoliageLayer&) = delete;
    krFoliageLayer& operator=(const krFoliageLayer&) = delete;

    virtual void Build(krFoliage& foliage, const krFoliageMapView& map) = 0;
    virtual void Render(const krRenderContext& message, const krFoliageMapView& map) = 0;
    // A description element for this layer (the one that declared it too).
    virtual void OnStartElement(krFoliage& foliage, const char* name, const char** attributes);
    // The base record: mask, shift, amounts and seed.
    virtual void ReadFromLevel(krFoliage& foliage, const krLevelFoliageLayer& record);

    // Amounts from the level table and the density, then the image's levels
    // into the layer's bits.
    void ReadMap(krFoliage& foliage, const krString& fileName, const std::vector<float>& levels,
                 float density);

    // Levels the layer's bits can hold.
    uint32_t LevelCount() const { return (mask >> shift) + 1; }

    uint32_t mask = 0;
    int32_t shift = 0;
    std::vector<int32_t> amounts;
    int32_t seed = 0;
};
