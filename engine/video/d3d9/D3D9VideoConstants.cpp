// The shader-constant shadows: a constant block reaches the shadow only when its
// value changed (by hash, then by bytes), and the changed registers go to the
// device in one call per shader type before a draw.
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9Video.h"

#include <algorithm>
#include <cstring>

void D3D9Video::ConstantShadow::Update(int32_t first, int32_t count, const ConstantSource& value,
                                       krVideoStats& stats, const char* kind)
{
    const int32_t registers = int32_t(tags.size());
    if (first < 0 || count <= 0 || first >= registers || count > registers - first)
    {
        if (!warned)
            krConsoleHub::Printf("D3D9Video: %S constants from %d (%d registers) beyond the %d there are",
                                 kind, first, count, registers);
        warned = true;
        if (first < 0 || count <= 0 || first >= registers) return;
        count = registers - first;
    }
    ConstantTag& head = tags[size_t(first)];
    ConstantTag& tail = tags[size_t(first + count - 1)];
    if (head.entry == value.entry && tail.entry == value.entry)
    {
        if (head.hash == value.hash) return;
    }
    else
    {
        for (int32_t r = first; r < first + count; ++r)
            tags[size_t(r)].entry = nullptr;
        head.entry = value.entry;
        tail.entry = value.entry;
    }
    head.hash = value.hash;

    const size_t n = std::min(size_t(count) * 16, size_t(value.data ? value.size : 0));
    uint8_t* shadow = bytes.data() + size_t(first) * 16;
    if (n == 0 || std::memcmp(shadow, value.data, n) == 0)
    {
        ++stats.RedundantConstantSets;
        return;
    }
    ++stats.ConstantUploads;
    std::memcpy(shadow, value.data, n);
    dirtyLow = std::min(dirtyLow, first);
    dirtyHigh = std::max(dirtyHigh, first + count);
}

void D3D9Video::SetVertexConstants(const int32_t registers[2], const ConstantSource& value)
{
    VertexConstants.Update(registers[0], registers[1], value, Stats, "Vertex");
}

void D3D9Video::SetPixelConstants(const int32_t registers[2], const ConstantSource& value)
{
    PixelConstants.Update(registers[0], registers[1], value, Stats, "Pixel");
}

void D3D9Video::FlushConstants()
{
    const auto flush = [this](ConstantShadow& shadow, bool vertex)
    {
        if (shadow.dirtyLow >= shadow.dirtyHigh) return;
        const auto* data = reinterpret_cast<const float*>(shadow.bytes.data() + size_t(shadow.dirtyLow) * 16);
        const auto first = uint32_t(shadow.dirtyLow);
        const auto count = uint32_t(shadow.dirtyHigh - shadow.dirtyLow);
        if (Device)
        {
            if (vertex)
                Device->SetVertexShaderConstantF(first, data, count);
            else
                Device->SetPixelShaderConstantF(first, data, count);
        }
        shadow.dirtyLow = 10000000;
        shadow.dirtyHigh = -10000000;
    };
    flush(VertexConstants, true);
    flush(PixelConstants, false);
}
