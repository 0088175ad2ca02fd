// The shader-constant shadows: a constant block reaches the shadow only when its
// value changed (by hash, then by bytes), and the changed registers go to the
// device in one call per shader type before a draw.
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krShaderParamEntry.h"

#include <algorithm>
#include <cstring>

// The shadow keeps 16 bytes per register. A block is known by the entry tagged on its first and
// last register and by the hash on its first; when both tags match and the hash is unchanged, the
// call returns without touching the bytes or the stats. Otherwise the bytes are compared, and only
// a difference widens the dirty range.
void D3D9Video::ConstantShadow::Update(int32_t first, int32_t count, krShaderParamEntry* entry,
                                       krVideoStats& stats, const char* kind)
{
    if (entry == nullptr) return;
    const int32_t registers = int32_t(tags.size());
    // A block running past the end is cut to fit and warned about once: with 256 registers, first
    // 250 and count 10 keeps 6. A start outside the shadow or a count of zero or less does
    // nothing.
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
    // Computed only when the value changed since it was last asked for.
    const uint32_t hash = entry->GetHash();
    if (head.entry == entry && tail.entry == entry)
    {
        if (head.hash == hash) return;
    }
    else
    {
        // A new block clears every tag it covers, so an older block overlapping it can no longer
        // match later.
        for (int32_t r = first; r < first + count; ++r)
            tags[size_t(r)].entry = nullptr;
        head.entry = entry;
        tail.entry = entry;
    }
    head.hash = hash;

    const void* data = entry->GetData();
    const size_t n = std::min(size_t(count) * 16, size_t(data ? std::max(entry->GetSize(), 0) : 0));
    uint8_t* shadow = bytes.data() + size_t(first) * 16;
    // Data of no bytes counts as a redundant set too.
    if (n == 0 || std::memcmp(shadow, data, n) == 0)
    {
        ++stats.RedundantConstantSets;
        return;
    }
    ++stats.ConstantUploads;
    std::memcpy(shadow, data, n);
    dirtyLow = std::min(dirtyLow, first);
    dirtyHigh = std::max(dirtyHigh, first + count);
}

void D3D9Video::SetVertexConstants(const int32_t registers[2], krShaderParamEntry* entry)
{
    VertexConstants.Update(registers[0], registers[1], entry, Stats, "Vertex");
}

void D3D9Video::SetPixelConstants(const int32_t registers[2], krShaderParamEntry* entry)
{
    PixelConstants.Update(registers[0], registers[1], entry, Stats, "Pixel");
}

void D3D9Video::UploadConstants()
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
        // Low above high means nothing is dirty, and Update's min and max then take its first
        // block exactly. Without a device the range is still cleared, so those registers are not
        // sent later.
        shadow.dirtyLow = 10000000;
        shadow.dirtyHigh = -10000000;
    };
    flush(VertexConstants, true);
    flush(PixelConstants, false);
}
