/*
 * RecordingLines builds a real D3D9Video on the CPU raster factory but replaces three immediate
 * draw calls with copies into public vectors. DrawLine keeps endpoints and colour, and DrawUser
 * keeps the slice of positions its range selects. DrawUserIndexed keeps both the raw index and
 * vertex slices in meshes and the resolved points in indexedLists.
 */
#pragma once
// The video device over the headless graphics layer, keeping the debug lines,
// the point lists (indexed ones also as the points the indices pick) and the
// indexed meshes of one colour it is given instead of drawing them.
#include "engine/core/math/krColor.h"
#include "engine/core/math/krVertex.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "platform/gfxcpu/CpuFactory.h"

#include <cstdint>
#include <vector>

class RecordingLines : public D3D9Video
{
public:
    RecordingLines() : D3D9Video(gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3)) {}
    void DrawLine(const krVertex& from, const krVertex& to, const krColor& colour) override
    {
        lines.push_back({from, to, colour});
    }
    void DrawUser(const krVertex* positions, krRange range, const krColor& colour, int32_t code) override
    {
        // Copies range.count positions from range.first on; a count of 0 records an empty list
        // that still keeps colour and code.
        lists.push_back(
            {std::vector<krVertex>(positions + range.first, positions + range.first + range.count), colour,
             code});
    }
    void DrawUserIndexed(const uint32_t* indices, krRange indexRange, const krVertex* positions,
                         krRange vertexRange, const krColor& colour, int32_t code) override
    {
        meshes.push_back(
            {std::vector<uint32_t>(indices + indexRange.first, indices + indexRange.first + indexRange.count),
             std::vector<krVertex>(positions + vertexRange.first,
                                   positions + vertexRange.first + vertexRange.count),
             colour, code});
        List list{{}, colour, code};
        // Indices address the whole positions array, not the vertexRange slice. With
        // vertexRange.first 4 and index 6, the point is positions[6], while the mesh's vertices
        // start at positions[4], so that point sits at slot 2.
        for (int32_t i = indexRange.first; i < indexRange.first + indexRange.count; ++i)
            list.points.push_back(positions[indices[i]]);
        indexedLists.push_back(list);
    }
    struct Line
    {
        krVertex from, to;
        krColor colour;
    };
    struct List
    {
        std::vector<krVertex> points;
        krColor colour;
        int32_t code = 0;
    };
    struct Mesh
    {
        std::vector<uint32_t> indices;
        std::vector<krVertex> vertices;
        krColor colour;
        int32_t code = 0;
    };
    std::vector<Line> lines;
    std::vector<List> lists;
    std::vector<Mesh> meshes;
    // Filled in step with meshes: each DrawUserIndexed adds one entry to both, so the same
    // position pairs them.
    std::vector<List> indexedLists;
};
