/*
 * Serializes visibility node records, and whole files, into bytes through a memory stream.
 * WriteVisFile writes the header and then appends each node's record from WriteVisNode. Before
 * writing, each node's version is replaced by the file's, so one file never mixes record versions.
 */
#include "tools/visnode/VisNodeWriter.h"

#include "engine/core/io/krMemoryStream.h"

namespace visnode
{

namespace
{
// A list is written as its count followed by the values.
void WriteValues(krWriteStream& out, const std::vector<int32_t>& values)
{
    out.WriteInt32(int32_t(values.size()));
    for (int32_t value : values)
        out.WriteInt32(value);
}
} // namespace

std::vector<uint8_t> WriteVisNode(const NodeLayout& layout)
{
    krMemoryWriteStream out;
    out.WriteFloat(layout.position.x);
    out.WriteFloat(layout.position.y);
    out.WriteFloat(layout.position.z);
    out.WriteFloat(layout.position.w);
    if (layout.version < 6)
    {
        // Versions below 6 hold a single list, taken from the first entry; with no entries it is
        // written as count 0.
        WriteValues(out, layout.entries.empty() ? std::vector<int32_t>{} : layout.entries[0].entities);
        return out.GetBytes();
    }
    out.WriteInt8(layout.flag);
    if (layout.version >= 9) out.WriteFloat(layout.radius);
    out.WriteInt32(int32_t(layout.entries.size()));
    for (const Entry& entry : layout.entries)
    {
        out.WriteInt32(entry.key);
        WriteValues(out, entry.entities);
        WriteValues(out, entry.nodes);
    }
    WriteValues(out, layout.traffic);
    if (layout.version >= 10)
    {
        // A set childCount replaces the real count while all children are still written, so the
        // count can disagree with the values that follow.
        out.WriteInt32(layout.childCount.value_or(int32_t(layout.children.size())));
        for (int32_t child : layout.children)
            out.WriteInt32(child);
    }
    return out.GetBytes();
}

std::vector<uint8_t> WriteVisFile(const FileLayout& layout)
{
    krMemoryWriteStream out;
    out.Write("KR2", 3);
    out.WriteInt32(layout.version);
    out.WriteInt8(layout.enabled);
    out.WriteInt32(layout.rangeFirst);
    out.WriteInt32(layout.rangeEnd);
    if (layout.version >= 8) out.WriteInt32(layout.cursor);
    out.WriteInt32(layout.baseEntityId);
    out.WriteInt32(int32_t(layout.nodes.size()));
    // The header bytes are taken out here, and the node records are appended to this vector
    // directly.
    std::vector<uint8_t> bytes = out.GetBytes();
    // Each node is taken by copy so its version can be overwritten without changing the caller's
    // layout.
    for (NodeLayout node : layout.nodes)
    {
        node.version = layout.version;
        const std::vector<uint8_t> record = WriteVisNode(node);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

} // namespace visnode
