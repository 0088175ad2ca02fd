/*
 * Reads the fixed header and then every section in file order into one level record, and turns a
 * failed read into a console line and a null result. The section helpers share the reader's
 * stream, whose failure state and offset persist. They also share the name set by the last Begin,
 * which the failure report uses. Once the stream has failed, each later Begin returns false, so
 * the remaining sections read nothing.
 */
#include "game/level/krLevelReader.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "game/level/krLevelSectionReader.h"

#include <cmath>

namespace
{

bool IsUsableWorldBox(const krBox& box)
{
    // Only the x, y and z parts are checked; zero half extents pass.
    const float values[6] = {box.center.x,      box.center.y,      box.center.z,
                             box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    for (float value : values)
        if (!std::isfinite(value)) return false;
    return box.halfExtents.x >= 0.0f && box.halfExtents.y >= 0.0f && box.halfExtents.z >= 0.0f;
}

} // namespace

bool krLevelSectionReader::Begin(const char* section)
{
    if (!in_.Ok()) return false;
    section_ = section;
    return true;
}

int32_t krLevelSectionReader::Index(int32_t first, int32_t end)
{
    const int32_t at = in_.Tell();
    const int32_t index = in_.Int32();
    if (index < first || index >= end) in_.FailAt(at);
    // After any failure the lower bound comes back instead of the value read.
    return in_.Ok() ? index : first;
}

krBox krLevelSectionReader::Box()
{
    krBox box;
    box.center = in_.Vector4();
    box.halfExtents = in_.Vector4();
    return box;
}

krMatrix34 krLevelSectionReader::Matrix()
{
    krMatrix34 matrix;
    for (auto& row : matrix.m)
        for (float& value : row)
            value = in_.Float();
    return matrix;
}

krLevelProperties krLevelSectionReader::Properties()
{
    // Each property takes at least 8 bytes, so Count rejects a property count the bytes left
    // cannot hold before the vector is sized.
    krLevelProperties properties(size_t(in_.Count(8)));
    for (krLevelProperty& property : properties)
    {
        property.name = in_.String();
        property.value = in_.String();
    }
    return properties;
}

std::vector<int32_t> krLevelSectionReader::Links(int32_t nodeCount)
{
    std::vector<int32_t> links(size_t(in_.Count(4)));
    for (int32_t& link : links)
        link = Index(0, nodeCount);
    return links;
}

bool krLevelSectionReader::Read()
{
    if (in_.BytesLeft() < kLevelMinimumBytes)
    {
        section_ = "header";
        // Begin is not called here, so the section name is set directly; the reported offset is
        // the number of bytes that were found.
        in_.FailAt(in_.BytesLeft());
        return false;
    }
    char magic[4] = {};
    in_.Bytes(magic, 4);
    if (magic[0] != 'K' || magic[1] != 'R' || magic[2] != '2' || magic[3] != 'X')
    {
        in_.FailAt(0);
        return false;
    }
    Begin("world box");
    data_.worldBox = Box();
    // Offset 4 is where the world box starts, just after the magic.
    if (!IsUsableWorldBox(data_.worldBox)) in_.FailAt(4);

    // This order is also the dependency order: materials index textures and the constant pool,
    // draw entries index pools, nodes index meshes, and the later data sections size themselves
    // from counts read earlier.
    ReadTextures();
    ReadConstantPool();
    ReadPools();
    ReadMeshes();
    ReadNodes();
    ReadFoliage();
    ReadTextureData();
    ReadVertexData();
    ReadIndexData();
    ReadCollisionData();
    ReadRoadGraph();
    ReadCarNet(data_.aiNet);
    ReadCarNet(data_.trafficNet);
    ReadMarkers();
    ReadDecoNet();
    ReadRoutes();
    return in_.Ok();
}

std::unique_ptr<krLevelData> krReadLevel(krReadStream& stream, const krString& fileName, krLevelReadFailure* failure)
{
    auto data = std::make_unique<krLevelData>();
    krLevelSectionReader reader(stream, *data);
    if (reader.Read()) return data;
    krConsoleHub::Printf("%ls: broken level file, section %s at offset %d", fileName, reader.Section(),
                         reader.FailedAt());
    if (failure) *failure = {reader.Section(), reader.FailedAt()};
    return nullptr;
}

std::unique_ptr<krLevelData> krReadLevelFile(const krString& fileName, krLevelReadFailure* failure)
{
    std::unique_ptr<krReadStream> stream = OpenFileRead(fileName);
    // A negative size is how a missing file shows here.
    if (stream->GetSize() < 0)
    {
        krConsoleHub::Printf("%ls: level file not found", fileName);
        if (failure) *failure = {"file", 0};
        return nullptr;
    }
    return krReadLevel(*stream, fileName, failure);
}
