// The foliage section: one record per foliage, its layers and its cell map.
#include "game/level/krLevelSectionReader.h"

namespace
{

constexpr int64_t kFoliageBytes = 60;      // six fields, offset, size, layer count
constexpr int64_t kFoliageLayerBytes = 36; // nine counts and fields before any list
constexpr int64_t kFoliageObjectBytes = 32;
// The cell layout holds 32-bit words only, the height in the low 16 bits.
constexpr int32_t kCellBytes = 4;
constexpr uint32_t kHeightMask = 0xFFFF;
constexpr int32_t kHeightLevels = 0x10000;
constexpr int32_t kHeightBits = 16;
constexpr int32_t kMostCellsASide = 8192;

bool FoliageSideFits(int32_t cells)
{
    return cells >= 1 && cells <= kMostCellsASide;
}

} // namespace

void krLevelSectionReader::ReadFoliage()
{
    if (!Begin("foliage")) return;
    data_.foliage.resize(size_t(in_.Count(kFoliageBytes)));
    for (krLevelFoliage& foliage : data_.foliage)
    {
        if (!in_.Ok()) return;
        ReadFoliageRecord(foliage);
    }
}

void krLevelSectionReader::ReadFoliageRecord(krLevelFoliage& foliage)
{
    const int32_t at = in_.Tell();
    foliage.width = in_.Int32();
    foliage.height = in_.Int32();
    foliage.byteCount = in_.Int32();
    if (!FoliageSideFits(foliage.width) || !FoliageSideFits(foliage.height) || foliage.byteCount != kCellBytes)
        in_.FailAt(at);
    const int32_t heightAt = in_.Tell();
    foliage.heightMask = uint32_t(in_.Int32());
    foliage.heightLevels = in_.Int32();
    foliage.bitsInUse = in_.Int32();
    if (foliage.heightMask != kHeightMask || foliage.heightLevels != kHeightLevels ||
        foliage.bitsInUse < kHeightBits || foliage.bitsInUse > 32)
        in_.FailAt(heightAt);
    foliage.offset = in_.Vector4();
    foliage.size = in_.Vector4();
    foliage.layers.resize(size_t(in_.Count(kFoliageLayerBytes)));
    for (krLevelFoliageLayer& layer : foliage.layers)
    {
        if (!in_.Ok()) return;
        ReadFoliageLayer(layer);
    }
    const int32_t mapAt = in_.Tell();
    // ByteCount x (cells - 1) + 4, which is every cell word (none for no cells).
    const int64_t cells = int64_t(foliage.width) * foliage.height;
    if (cells > in_.BytesLeft() / kCellBytes) in_.FailAt(mapAt);
    if (!in_.Ok() || cells == 0) return;
    const int64_t mapBytes = cells * kCellBytes;
    foliage.map.resize(size_t(mapBytes));
    in_.Bytes(foliage.map.data(), mapBytes);
}

void krLevelSectionReader::ReadFoliageLayer(krLevelFoliageLayer& layer)
{
    const int32_t at = in_.Tell();
    // Other kinds have no record of a known length.
    layer.kind = in_.Int32();
    if (layer.kind != 0) in_.FailAt(at);
    const int32_t bitsAt = in_.Tell();
    layer.mask = uint32_t(in_.Int32());
    layer.shift = in_.Int32();
    layer.amounts.resize(size_t(in_.Count(4)));
    for (int32_t& amount : layer.amounts)
        amount = in_.Int32();
    // Whole bits above the height's, and an amount for every level they hold.
    const uint32_t levels = layer.shift >= kHeightBits && layer.shift <= 31 ? layer.mask >> layer.shift : 0;
    if (levels == 0 || (levels << layer.shift) != layer.mask || (levels & (levels + 1)) != 0 ||
        levels >= layer.amounts.size())
        in_.FailAt(bitsAt);
    layer.seed = in_.Int32();
    layer.shader = in_.String();
    layer.texture = in_.String();
    layer.objects.resize(size_t(in_.Count(kFoliageObjectBytes)));
    for (krLevelFoliageObject& object : layer.objects)
    {
        for (float& value : object.scale)
            value = in_.Float();
        object.spare = in_.Float();
        for (float& value : object.textureOffset)
            value = in_.Float();
        for (float& value : object.textureScale)
            value = in_.Float();
    }
    layer.indices.resize(size_t(in_.Count(2)));
    for (int16_t& index : layer.indices)
    {
        const int32_t indexAt = in_.Tell();
        index = in_.Int16();
        if (index < 0 || size_t(index) >= layer.objects.size()) in_.FailAt(indexAt);
    }
}
