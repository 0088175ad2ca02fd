#include "tools/visnode/VisNodeWriter.h"

#include "engine/core/io/krMemoryStream.h"

namespace visnode
{

namespace
{
void WriteValues(krWriteStream& out, const std::vector<int32_t>& values)
{
    out.WriteInt32(int32_t(values.size()));
    for (int32_t value : values)
        out.WriteInt32(value);
}
} // namespace

std::vector<uint8_t> WriteVisNode(const NodeSpec& spec)
{
    krMemoryWriteStream out;
    out.WriteFloat(spec.position.x);
    out.WriteFloat(spec.position.y);
    out.WriteFloat(spec.position.z);
    out.WriteFloat(spec.position.w);
    if (spec.version < 6)
    {
        WriteValues(out, spec.entries.empty() ? std::vector<int32_t>{} : spec.entries[0].entities);
        return out.GetBytes();
    }
    out.WriteInt8(spec.flag);
    if (spec.version >= 9) out.WriteFloat(spec.radius);
    out.WriteInt32(int32_t(spec.entries.size()));
    for (const EntrySpec& entry : spec.entries)
    {
        out.WriteInt32(entry.key);
        WriteValues(out, entry.entities);
        WriteValues(out, entry.nodes);
    }
    WriteValues(out, spec.traffic);
    if (spec.version >= 10)
    {
        out.WriteInt32(spec.childCount.value_or(int32_t(spec.children.size())));
        for (int32_t child : spec.children)
            out.WriteInt32(child);
    }
    return out.GetBytes();
}

std::vector<uint8_t> WriteVisFile(const FileSpec& spec)
{
    krMemoryWriteStream out;
    out.Write("KR2", 3);
    out.WriteInt32(spec.version);
    out.WriteInt8(spec.enabled);
    out.WriteInt32(spec.rangeFirst);
    out.WriteInt32(spec.rangeEnd);
    if (spec.version >= 8) out.WriteInt32(spec.cursor);
    out.WriteInt32(spec.baseEntityId);
    out.WriteInt32(int32_t(spec.nodes.size()));
    std::vector<uint8_t> bytes = out.GetBytes();
    for (NodeSpec node : spec.nodes)
    {
        node.version = spec.version;
        const std::vector<uint8_t> record = WriteVisNode(node);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

} // namespace visnode
