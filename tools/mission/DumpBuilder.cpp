#include "tools/mission/DumpBuilder.h"

#include <bit>

namespace mission
{

DumpBuilder& DumpBuilder::Header(int32_t dataVersion, int32_t rootCount, int32_t format)
{
    return Raw("KR2").Int32(0).Int32(format).Int32(dataVersion).Int32(rootCount);
}

DumpBuilder& DumpBuilder::Raw(std::string_view bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

DumpBuilder& DumpBuilder::Int8(int32_t value)
{
    bytes_.push_back(uint8_t(value));
    return *this;
}

DumpBuilder& DumpBuilder::Int32(int32_t value)
{
    const uint32_t bits = uint32_t(value);
    for (int32_t i = 0; i < 4; ++i)
        bytes_.push_back(uint8_t(bits >> (8 * (swap_ ? 3 - i : i))));
    return *this;
}

DumpBuilder& DumpBuilder::Float(float value)
{
    return Int32(std::bit_cast<int32_t>(value));
}

DumpBuilder& DumpBuilder::String(std::u16string_view text)
{
    Int32(int32_t(text.size()));
    for (const char16_t c : text)
        bytes_.push_back(uint8_t(c));
    return *this;
}

DumpBuilder& DumpBuilder::StringLength(int32_t length, std::string_view bytes)
{
    return Int32(length).Raw(bytes);
}

DumpBuilder& DumpBuilder::NewObject(int32_t index, int32_t classId)
{
    return Int32(index).Int32(classId);
}

DumpBuilder& DumpBuilder::NullReference(int32_t index)
{
    return Int32(index).Int32(0);
}

DumpBuilder& DumpBuilder::Reference(int32_t index)
{
    return Int32(index);
}

DumpBuilder& DumpBuilder::BasePart(int32_t linkCount)
{
    return Int32(0).Int32(0).Int32(0).Int32(0).Int32(linkCount);
}

DumpBuilder& ChopperRecord(DumpBuilder& dump, int32_t dataVersion)
{
    dump.String(u"Heli").Int32(7).Float(500.0f).Float(1000.0f);
    for (const float value : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        dump.Float(value);
    const bool current = dataVersion >= 65;
    if (current || dataVersion < 60) dump.Int32(10).Int32(20).Int32(30);
    if (current || (dataVersion >= 51 && dataVersion < 60)) dump.Int32(9);
    return dump;
}

std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t offset)
{
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(offset < bytes.size() ? offset : bytes.size())};
}

} // namespace mission
