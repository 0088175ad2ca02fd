#pragma once
// The level's vertex pools as the cpu occlusion backend reads them: positions
// and indices copied back from the device buffers once, so that worker threads
// read plain memory and windowless runs (the resource device) work the same.
#include "viscompiler/krVisMeshView.h"
#include "viscompiler/krVisOcclusion.h"

#include <cstdint>
#include <vector>

struct krWorldVertexPool;

class krVisLevelGeometry
{
public:
    explicit krVisLevelGeometry(const std::vector<krWorldVertexPool>& pools);

    // The piece's triangles; an empty view for a pool without positions or a
    // range outside its buffers.
    krVisMeshView View(const krVisPiece& piece) const;

private:
    struct Mesh
    {
        std::vector<uint8_t> vertices;
        uint32_t stride = 0;
        uint32_t positionOffset = 0;
        uint32_t vertexCount = 0;
        std::vector<uint32_t> indices;
    };
    static Mesh ReadBack(const krWorldVertexPool& source);

    std::vector<Mesh> meshes_;
};
