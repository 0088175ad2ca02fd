#pragma once
// The level reader's walk over the sections, split by the kind of data: the
// render tables, the foliage and the graphs each have a source file.
#include "engine/core/io/krFieldReader.h"
#include "game/level/krLevelData.h"
#include "game/level/krLevelMatrixTable.h"

#include <cstdint>
#include <vector>

class krLevelSectionReader
{
public:
    krLevelSectionReader(krReadStream& stream, krLevelData& data) : in_(stream), data_(data), matrices_(data.matrices)
    {
    }

    // False at the first field that fails; Section() and FailedAt() then say where.
    bool Read();
    const char* Section() const { return section_; }
    int32_t FailedAt() const { return in_.FailedAt(); }

private:
    bool Begin(const char* section);
    // Reads an index and fails at it unless first <= index < end.
    int32_t Index(int32_t first, int32_t end);
    krBox Box();
    krMatrix34 Matrix();
    krLevelProperties Properties();
    std::vector<int32_t> Links(int32_t nodeCount);

    void ReadTextures();
    void ReadTexture(krLevelTexture& texture);
    void ReadConstantPool();
    void ReadPools();
    void ReadMaterial(krLevelMaterial& material);
    void ReadMeshes();
    void ReadMeshNode(krLevelMeshNode& node);
    void ReadDrawEntry(krLevelDrawEntry& entry);
    void ReadNodes();
    void ReadTextureData();
    void ReadVertexData();
    void ReadIndexData();
    void ReadCollisionData();

    void ReadFoliage();
    void ReadFoliageRecord(krLevelFoliage& foliage);
    void ReadFoliageLayer(krLevelFoliageLayer& layer);

    void ReadRoadGraph();
    void ReadCarNet(std::vector<krLevelCarNode>& net);
    void ReadMarkers();
    void ReadDecoNet();
    void ReadRoutes();

    krFieldReader in_;
    krLevelData& data_;
    krLevelMatrixTable matrices_;
    const char* section_ = "magic";
    // Per vertex pool and material: the draw entries registered so far.
    std::vector<std::vector<int32_t>> entryCounts_;
};
