// The mesh file reader: the header and the sections in file order, field by
// field, every count checked against the bytes left and every index against
// its table, so that no table is sized beyond the file and nothing drawn later
// leaves a table. A file that runs out anywhere says so once.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFieldReader.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krReadStream.h"
#include "engine/mesh/krMeshData.h"
#include "engine/video/krVertexElement.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// The kind word that follows the format word; any other value prints "is not a mesh".
constexpr int32_t kMeshFileKind = 3;

// Smallest entries of each table, for the count checks.
constexpr int64_t kBufferSetBytes = 16;
// These are lower bounds only: Count uses them to turn away counts the file cannot hold, not to
// step through entries.
constexpr int64_t kVertexElementBytes = 8;
constexpr int64_t kMaterialBytes = 8;
constexpr int64_t kSlotBytes = 12;
constexpr int64_t kGroupBytes = 24;
constexpr int64_t kSubMeshDescBytes = 60;
constexpr int64_t kHelperBytes = 28;
constexpr int64_t kLightBytes = 105;
constexpr int64_t kMarkerBytes = 61;

krString Concat(const krString& a, const krString& b)
{
    return krString(std::u16string(a.View()) + std::u16string(b.View()));
}

// The x, y, z and w read by Vector4 go to the quaternion in that order.
krQuaternion ReadQuaternion(krFieldReader& in)
{
    const krVertex v = in.Vector4();
    return {v.x, v.y, v.z, v.w};
}

class MeshFileReader
{
public:
    MeshFileReader(krMeshData& data, krReadStream& stream, const krString& path)
        : data_(data), stream_(stream), in_(stream), path_(path)
    {
    }

    // False when the file ends the reading: a console line was printed.
    bool Read(int32_t levels)
    {
        uint8_t magic[3] = {};
        // Files under 10 bytes are turned away before any field is read.
        if (stream_.GetSize() < 10 || !in_.Bytes(magic, 3) || std::memcmp(magic, "KR2", 3) != 0)
        {
            krConsoleHub::Printf("%ls is not a valid mesh", path_);
            return false;
        }
        in_.Int32(); // format word
        if (in_.Int32() != kMeshFileKind)
        {
            krConsoleHub::PrintfLevel1("%ls is not a mesh", path_);
            return false;
        }
        // version_ decides the optional fields of each geometry: bounds from version 4, a name
        // from version 3.
        version_ = in_.Int32();
        in_.Int32(); // reserved
        const krString properties = in_.String();
        // A read past the end shows only here, through Ok. The properties are parsed only after
        // this check passes.
        if (!in_.Ok()) return Error();
        data_.scriptProperties.Parse(properties);
        // Order matters: groups check their indexes against buffer sets and materials, and
        // descriptions check theirs against geometries. The first failure stops the chain, and the
        // tables read so far stay.
        if (!ReadBufferSets() || !ReadMaterials(levels) || !ReadGeometries() || !ReadSubMeshDescs() ||
            !ReadHelpers())
            return false;
        // Lights and markers are optional, each read only while bytes remain. The lights come
        // after a word that is skipped.
        if (Left() > 0)
        {
            in_.Int32();
            if (!ReadLights()) return false;
        }
        if (Left() > 0 && !ReadMarkers()) return false;
        // What the last table read past the end.
        return in_.Ok() || Error();
    }

    int32_t Left() const { return in_.BytesLeft(); }

    // Reads count entries of a table; the entry that fails goes with the rest,
    // so that the table holds only whole, checked entries.
    template <class T, class ReadEntry>
    static bool ReadTable(std::vector<T>& table, int32_t count, ReadEntry read)
    {
        // Example: count 5 and entry 3 fails. The table shrinks to 3, keeping entries 0 to 2, and
        // the partly read entry is destroyed.
        table.resize(size_t(count));
        for (size_t i = 0; i < table.size(); ++i)
            if (!read(table[i]))
            {
                table.resize(i);
                return false;
            }
        return true;
    }

    bool Error()
    {
        krConsoleHub::Printf("Reading error in %ls", path_);
        return false;
    }

    // A count of entries of at least minBytes each: negative means none, one the
    // bytes left cannot hold is an error, and so is a file that ran out before.
    bool Count(int64_t minBytes, int32_t& count)
    {
        // Example: -2 becomes 0. 100 entries of 60 bytes with 5000 left is 6000 > 5000, an error.
        // The product is taken in 64 bits, so a count near 2^31 cannot wrap.
        count = in_.Int32();
        if (!in_.Ok()) return Error();
        if (count < 0) count = 0;
        return int64_t(count) * minBytes <= int64_t(Left()) || Error();
    }

    bool ReadBufferSets()
    {
        int32_t count = 0;
        if (!Count(kBufferSetBytes, count)) return false;
        return ReadTable(data_.bufferSets, count,
                         [this](krMeshBufferSet& set) { return ReadBufferSet(set); });
    }

    bool ReadBufferSet(krMeshBufferSet& set)
    {
        int32_t elementCount = 0;
        // The element fields below are then read unchecked, since Count made sure the 8 bytes each
        // needs are there.
        if (!Count(kVertexElementBytes, elementCount)) return false;
        std::vector<krVertexElement> elements(static_cast<size_t>(elementCount));
        for (krVertexElement& element : elements)
        {
            element.stream = in_.UInt16();
            element.offset = in_.UInt16();
            element.type = in_.Byte();
            element.method = in_.Byte();
            element.usage = in_.Byte();
            element.usageIndex = in_.Byte();
        }
        // Without a video device the format stays null.
        if (data_.video) set.format.reset(data_.video->CreateVertexFormat(elements));

        // A negative vertex count becomes 0.
        set.vertexCount = std::max(in_.Int32(), 0);
        int32_t streamCount = 0;
        // 5 bytes: the smallest stream is a flag byte and a stride word.
        if (!Count(5, streamCount)) return false;
        set.vertexBuffers.resize(size_t(streamCount));
        for (std::unique_ptr<krVertexBuffer>& buffer : set.vertexBuffers)
            if (!ReadStream(set, buffer)) return false;

        // Each index is an int32 in the file.
        if (!Count(4, set.indexCount)) return false;
        return ReadIndices(set);
    }

    bool ReadStream(const krMeshBufferSet& set, std::unique_ptr<krVertexBuffer>& buffer)
    {
        const bool dynamic = in_.Int8() != 0;
        const int32_t stride = in_.Int32();
        // A 64-bit product: stride 32 over 1000 vertices is 32000 bytes, an error with 20000 left.
        // A negative stride is also an error.
        const int64_t bytes = int64_t(stride) * int64_t(set.vertexCount);
        if (stride < 0 || bytes > Left()) return Error();
        // Without a video device the bytes are skipped and the buffer stays null.
        if (!data_.video)
        {
            in_.Skip(int32_t(bytes));
            return true;
        }
        buffer.reset(data_.video->CreateVertexBuffer(stride, set.vertexCount, dynamic, true));
        buffer->Name = path_;
        void* target = buffer->Lock({0, set.vertexCount}, 0);
        if (target)
        {
            in_.Bytes(target, bytes);
            buffer->Unlock();
        }
        else
        {
            // A lock that fails skips the data; the set keeps its unfilled buffer.
            in_.Skip(int32_t(bytes));
        }
        return true;
    }

    // Every index must name a vertex of the set; a 16-bit buffer would otherwise
    // keep a wrapped value.
    bool ReadIndices(krMeshBufferSet& set)
    {
        krIndexBuffer* buffer = nullptr;
        if (data_.video)
        {
            set.indexBuffer.reset(
                data_.video->CreateIndexBuffer(set.indexCount, set.vertexCount, false, true));
            buffer = set.indexBuffer.get();
            buffer->Name = path_;
        }
        // Without a device or a lock, the indices still go through the block and are still
        // checked.
        void* target = buffer ? buffer->Lock({0, set.indexCount}, 0) : nullptr;
        const bool ok = CopyIndices(set, target, buffer && buffer->Is16Bit());
        if (target) buffer->Unlock();
        // A failed check prints the error, and ReadTable then drops the whole set.
        return ok || Error();
    }

    // In blocks rather than one by one: the file's int32 indices become the
    // buffer's 16 or 32 bits, each checked first. A 32-bit buffer takes them
    // straight from the stream; a set that fails the check is dropped with it.
    bool CopyIndices(const krMeshBufferSet& set, void* target, bool narrow)
    {
        constexpr int32_t kBlock = 4096;
        // 4096 int32 values on the stack, 16 KB.
        int32_t block[kBlock];
        for (int32_t done = 0; done < set.indexCount;)
        {
            const int32_t count = std::min(kBlock, set.indexCount - done);
            // A 32-bit target is read in place. A 16-bit target, or no target, goes through block.
            int32_t* indices = target && !narrow ? static_cast<int32_t*>(target) + done : block;
            in_.Bytes(indices, int64_t(count) * 4);
            // The check runs on each block right after reading, before anything is narrowed.
            if (!AllBelow(indices, count, set.vertexCount)) return false;
            if (target && narrow)
            {
                auto* out = static_cast<uint16_t*>(target) + done;
                for (int32_t i = 0; i < count; ++i)
                    out[i] = uint16_t(indices[i]);
            }
            done += count;
        }
        return true;
    }

    // Whether every value lies in [0, limit): v and (limit - 1 - v) both keep
    // their sign bit clear, a test without branches that vectorises.
    static bool AllBelow(const int32_t* values, int32_t count, int32_t limit)
    {
        // With no values the answer is true whatever the limit. With a limit of 0 or less, any
        // value fails.
        if (count <= 0) return true;
        if (limit <= 0) return false;
        const uint32_t last = uint32_t(limit - 1);
        uint32_t signs = 0;
        for (int32_t i = 0; i < count; ++i)
            signs |= uint32_t(values[i]) | (last - uint32_t(values[i]));
        return (signs & 0x80000000u) == 0;
    }

    bool ReadMaterials(int32_t levels)
    {
        int32_t count = 0;
        if (!Count(kMaterialBytes, count)) return false;
        return ReadTable(data_.materials, count,
                         [&](krMeshMaterial& material) { return ReadMaterial(material, levels); });
    }

    bool ReadMaterial(krMeshMaterial& material, int32_t levels)
    {
        material.name = in_.String();
        // All levels start null, so a material that fails before loading keeps null blocks.
        material.blocks.assign(size_t(levels), nullptr);
        int32_t slotCount = 0;
        if (!Count(kSlotBytes, slotCount) ||
            !ReadTable(material.textures, slotCount,
                       [this](krMeshTextureSlot& slot) { return ReadSlot(slot); }))
            return false;
        // Each level loads the same shader name; LoadTextures later tells the levels apart by
        // suffix.
        if (data_.video)
            for (krShader*& block : material.blocks)
                block = data_.video->LoadShader(material.name, krPropertyTable());
        return true;
    }

    bool ReadSlot(krMeshTextureSlot& slot)
    {
        slot.Name = in_.String();
        slot.Type = in_.Int32();
        int32_t length = 0;
        // The value's length in bytes, checked against what is left.
        if (!Count(1, length)) return false;
        // Only texture slots keep their value. Others skip it and leave Value as it was.
        if (slot.Type != krMeshTextureSlot::kTextureSlot)
        {
            in_.Skip(length);
            return true;
        }
        slot.Value.resize(size_t(length));
        in_.Bytes(slot.Value.data(), length);
        return true;
    }

    bool ReadGeometries()
    {
        int32_t count = 0;
        // 4 bytes: the smallest geometry is its group count alone.
        if (!Count(4, count)) return false;
        return ReadTable(data_.geometries, count,
                         [this](krMeshGeometry& geometry) { return ReadGeometry(geometry); });
    }

    bool ReadGeometry(krMeshGeometry& geometry)
    {
        if (version_ >= 4)
        {
            geometry.boundsCentre = in_.Point();
            geometry.boundsHalfExtents = in_.Point();
        }
        if (version_ >= 3)
            in_.String();
        else
            krConsoleHub::Printf("Please re-export %ls", path_);
        int32_t groupCount = 0;
        return Count(kGroupBytes, groupCount) &&
               ReadTable(geometry.groups, groupCount,
                         [this](krMeshPrimitiveGroup& group) { return ReadGroup(group); });
    }

    static bool InRange(int32_t first, int32_t count, int32_t size)
    {
        // The sum is taken in 64 bits so first + count cannot wrap. First 10 with count 5 fits a
        // size of 15 but not a size of 14.
        return first >= 0 && count >= 0 && int64_t(first) + count <= size;
    }

    // The group must name a set and a material, and draw inside the set.
    bool ReadGroup(krMeshPrimitiveGroup& group)
    {
        group.bufferSet = in_.Int32();
        group.material = in_.Int32();
        group.firstVertex = in_.Int32();
        group.vertexCount = in_.Int32();
        group.indexStart = in_.Int32();
        group.indexCount = in_.Int32();
        // -1 stands for material 0.
        if (group.material == -1) group.material = 0;
        if (group.bufferSet < 0 || size_t(group.bufferSet) >= data_.bufferSets.size()) return Error();
        // A file without materials accepts only material 0, the one krMesh supplies for it.
        const bool materialOk =
            data_.materials.empty() ? group.material == 0 : size_t(group.material) < data_.materials.size();
        if (group.material < 0 || !materialOk) return Error();
        const krMeshBufferSet& set = data_.bufferSets[size_t(group.bufferSet)];
        if (!InRange(group.indexStart, group.indexCount, set.indexCount) ||
            !InRange(group.firstVertex, group.vertexCount, set.vertexCount))
            return Error();
        return true;
    }

    bool ReadSubMeshDescs()
    {
        int32_t count = 0;
        if (!Count(kSubMeshDescBytes, count)) return false;
        return ReadTable(data_.subMeshDescs, count,
                         [this](krSubMeshDesc& desc) { return ReadSubMeshDesc(desc); });
    }

    bool ReadSubMeshDesc(krSubMeshDesc& desc)
    {
        desc.name = in_.String();
        desc.position = in_.Point();
        desc.rotation = ReadQuaternion(in_);
        desc.extraVector = in_.Point();
        // This word and the one after the geometry index are skipped.
        in_.Int32();
        desc.properties.Parse(in_.String());
        desc.geometry = in_.Int32();
        in_.Int32();
        if (desc.geometry < 0 || size_t(desc.geometry) >= data_.geometries.size()) return Error();
        SetBounds(desc, data_.geometries[size_t(desc.geometry)]);
        return true;
    }

    // The geometry's box placed by the description, as stored (not normalised).
    static void SetBounds(krSubMeshDesc& desc, const krMeshGeometry& geometry)
    {
        // Half extents of the rotated box: each axis sums the absolute contributions of the three
        // extents. Example: a 90-degree turn about z swaps the x and y half extents.
        const krMatrix33 r = desc.rotation.ToMatrix();
        desc.boxCentre = r * geometry.boundsCentre + desc.position;
        desc.boxCentre.w = 0.0f;
        const krVertex& e = geometry.boundsHalfExtents;
        float half[3];
        for (int i = 0; i < 3; ++i)
            half[i] = std::fabs(r.m[i][0] * e.x) + std::fabs(r.m[i][1] * e.y) + std::fabs(r.m[i][2] * e.z);
        desc.boxHalfExtents = {half[0], half[1], half[2], 0.0f};
    }

    bool ReadHelpers()
    {
        int32_t count = 0;
        if (!Count(kHelperBytes, count)) return false;
        // The whole table is sized up front rather than through ReadTable, so it keeps count
        // entries even when the file runs out inside it.
        data_.helpers.resize(size_t(count));
        for (krMeshHelper& helper : data_.helpers)
        {
            helper.name = krHelperBaseName(in_.String());
            helper.first = in_.Point();
            helper.second = in_.Point();
        }
        const int32_t groups = in_.Int32();
        // Any helper groups end the reading: the helpers read so far stay, and lights and markers
        // are not read.
        if (groups == 0) return true;
        krConsoleHub::Printf("%ls has %d helper groups. Aborting", path_, groups);
        return false;
    }

    bool ReadLights()
    {
        int32_t count = 0;
        if (!Count(kLightBytes, count)) return false;
        data_.lights.resize(size_t(count));
        for (krMeshLight& light : data_.lights)
        {
            light.name = in_.String();
            light.type = in_.Int32();
            light.position = in_.Point();
            light.rotation = ReadQuaternion(in_);
            light.thirdVector = in_.Point();
            for (float& component : light.colour1)
                component = in_.Float();
            for (float& component : light.colour2)
                component = in_.Float();
            for (uint32_t& word : light.params)
                word = uint32_t(in_.Int32());
            // The flag byte becomes 0 or 1.
            light.flag = in_.Int8() != 0 ? 1 : 0;
            for (uint32_t& word : light.values)
                word = uint32_t(in_.Int32());
        }
        return true;
    }

    bool ReadMarkers()
    {
        int32_t count = 0;
        if (!Count(kMarkerBytes, count)) return false;
        data_.markers.resize(size_t(count));
        for (krMeshMarker& marker : data_.markers)
        {
            marker.name = in_.String();
            marker.flag = in_.Int8() != 0 ? 1 : 0;
            marker.position = in_.Point();
            marker.rotation = ReadQuaternion(in_);
            marker.thirdVector = in_.Point();
            // The file stores these values in the order 2, 3, 0, 1.
            marker.params[2] = in_.Float();
            marker.params[3] = in_.Float();
            marker.params[0] = in_.Float();
            marker.params[1] = in_.Float();
            // With flag 1 the third value is kept as its reciprocal: a stored 4 becomes 0.25.
            if (marker.flag == 1) marker.params[2] = 1.0f / marker.params[2];
        }
        return true;
    }

private:
    krMeshData& data_;
    krReadStream& stream_;
    krFieldReader in_;
    krString path_;
    int32_t version_ = 0;
};

} // namespace

krString krHelperBaseName(const krString& name)
{
    std::u16string_view text = name.View();
    // Examples: "Wheel_02" gives "Wheel", "A1B2" gives "A1B", and "12" gives an empty name.
    while (!text.empty() && (text.back() == u'_' || (text.back() >= u'0' && text.back() <= u'9')))
        text.remove_suffix(1);
    // An unchanged name is returned as it is rather than rebuilt.
    return text.size() == name.View().size() ? name : krString(text);
}

krMeshData::krMeshData(krVideo* video, const krString& path, const krString& suffix, int32_t levels)
    : video(video), name(Concat(path, suffix))
{
    std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    // levels of 0 or less become 1.
    Read(*stream, path, suffix, std::max(levels, 1));
}

void krMeshData::Read(krReadStream& stream, const krString& path, const krString& suffix, int32_t levels)
{
    MeshFileReader reader(*this, stream, path);
    // The result is not used: whatever the reader kept stays, and textures are loaded for it.
    reader.Read(levels);
    LoadTextures(suffix);
}

void krMeshData::LoadTextures(const krString& suffix)
{
    if (!video) return;
    for (krMeshMaterial& material : materials)
        for (size_t level = 0; level < material.blocks.size(); ++level)
            if (material.blocks[level])
                material.blocks[level]->LoadTextures(video, material.textures, suffix,
                                                     krString::Format(u"_D%d", int32_t(level + 1)));
}
