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

} // namespace visnode
