// The compiled file, field by field through the streams: header, record table,
// the root's exports (the three built-in call pins out are never written) and
// each node's payload in record order.
#include "engine/core/base/krClassId.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/vscript/compiler/krScriptCompiler.h"
#include "engine/vscript/framework/krScriptFileFormat.h"

#include <string_view>

namespace
{

// Each method writes its fields to the stream in the order it is called, so the caller's order of
// calls is the file layout.
class ScriptFileWriter
{
public:
    explicit ScriptFileWriter(krWriteStream& stream) : stream_(stream) {}

    void Int(int32_t value) { stream_.WriteInt32(value); }
    void Float(float value) { stream_.WriteFloat(value); }
    // Writes count floats from consecutive addresses, starting at values.
    void Floats(const float* values, int count)
    {
        for (int i = 0; i < count; ++i)
            Float(values[i]);
    }
    // One byte a character, as the format holds them: what does not fit is cut.
    void Text(const krString& text)
    {
        // Only the first unit above 0xFF raises a warning, once per text; the whole text is still
        // handed to WriteString.
        for (const char16_t unit : text.View())
            if (unit > 0xFF)
            {
                krConsoleHub::Printf(
                    "^1\"%ls\" holds characters beyond 8 bits: they are cut in the compiled file", text);
                break;
            }
        stream_.WriteString(text);
    }
    // The two indices set by the link step; a list target adds its own delay after them.
    void Connection(const krScriptConnection& connection)
    {
        Int(connection.record);
        Int(connection.pin);
    }

private:
    krWriteStream& stream_;
};

// A type name that FindScriptValueType does not know writes nothing for that value.
void WriteValue(ScriptFileWriter& out, const krScriptValueEntry& value)
{
    const std::optional<krScriptValueType> type = FindScriptValueType(value.typeName);
    if (!type) return;
    switch (*type)
    {
    case krScriptValueType::Dword:
        out.Int(value.dword);
        break;
    case krScriptValueType::Float:
        out.Float(value.real);
        break;
    case krScriptValueType::Vertex:
        out.Floats(&value.vertex.x, 4);
        break;
    case krScriptValueType::Matrix33:
        out.Floats(&value.matrix33.m[0][0], 12);
        break;
    case krScriptValueType::Matrix34:
        out.Floats(&value.matrix34.m[0][0], 12);
        break;
    case krScriptValueType::Color:
        out.Floats(&value.color.r, 4);
        break;
    case krScriptValueType::String:
        out.Text(value.text);
        break;
    }
}

} // namespace

// The steps run in order: refusal, the path check, Link, then the whole file built in memory. The
// disk is touched only by the last step.
bool krScriptCompiler::WriteCompiledScript(const krString& fileName)
{
    // Its line was given when the sources went past the bound.
    if (refused_) return false;
    // The name comes from a script: nothing is written outside the write folder.
    if (!IsNameInsideMounts(fileName))
    {
        krConsoleHub::Printf("^1Cannot write %ls", fileName);
        return false;
    }
    if (!Link())
    {
        krConsoleHub::Printf("^1%ls is not written: it exports more than %d call pins out or data pins in",
                             fileName, krScriptFile::kMaxExportedCallOuts);
        return false;
    }
    krMemoryWriteStream compiled(fileName);
    Write(compiled);
    // All or nothing: a file that cannot be written whole leaves none behind.
    const std::vector<uint8_t>& bytes = compiled.GetBytes();
    if (!WriteWholeFile(fileName, bytes.data(), int32_t(bytes.size())))
    {
        krConsoleHub::Printf("^1Cannot write %ls", fileName);
        return false;
    }
    return true;
}

// Needs Link to have run and every record past the first to be a node, since type is read for
// each. blockSize sums the nodes' state sizes: 8 and 12 give 20.
void krScriptCompiler::Write(krWriteStream& stream) const
{
    ScriptFileWriter out(stream);
    int32_t blockSize = 0;
    for (size_t record = 1; record < records_.size(); ++record)
        blockSize += records_[record].type->stateSize;
    // The magic, blockSize and count make the 11 header bytes. The count includes the root, so two
    // nodes write 3.
    stream.Write(krScriptFile::kMagic, 3);
    out.Int(blockSize);
    out.Int(int32_t(records_.size()));
    for (size_t record = 1; record < records_.size(); ++record)
    {
        out.Int(ComputeClassId(std::string_view(records_[record].type->className)));
        out.Int(records_[record].payloadBytes);
    }

    const krScriptRecord& root = records_[0];
    // The node pin behind an exported call pin in or data pin out; -1 alone
    // when there is none.
    const auto target = [this, &out](const krScriptPinRef& entry, bool callIn)
    {
        const int32_t record = FindRecord(entry.owner);
        const int32_t pin = record < 1 ? -1
                            : callIn   ? FindScriptEntry(records_[size_t(record)].callPinsIn, entry.pin)
                                       : FindScriptEntry(records_[size_t(record)].dataPinsOut, entry.pin);
        if (pin < 0) return out.Int(krScriptFile::kNoReference);
        out.Int(record);
        out.Int(pin);
    };
    out.Int(int32_t(root.callPinsIn.size()));
    for (const krScriptPinRef& entry : root.callPinsIn)
    {
        out.Text(entry.name);
        target(entry, true);
    }
    // The first kBuiltInCallIns call pins out are skipped: with five of them, the count written is
    // 2, followed by the names at indices 3 and 4.
    out.Int(int32_t(root.callPinsOut.size()) - krScriptFile::kBuiltInCallIns);
    for (size_t i = size_t(krScriptFile::kBuiltInCallIns); i < root.callPinsOut.size(); ++i)
        out.Text(root.callPinsOut[i].name);
    // Exported data pins in go out as names only; their connections were placed on node pins when
    // the source was read.
    out.Int(int32_t(root.dataPinsIn.size()));
    for (const krScriptLinkPin& entry : root.dataPinsIn)
        out.Text(entry.name);
    out.Int(int32_t(root.dataPinsOut.size()));
    for (const krScriptPinRef& entry : root.dataPinsOut)
    {
        out.Text(entry.name);
        target(entry, false);
    }

    // Each node's payload holds its call pins out, then its data pins in, then its values, each in
    // record order.
    for (size_t record = 1; record < records_.size(); ++record)
    {
        const krScriptRecord& node = records_[record];
        for (const krScriptLinkPin& pin : node.callPinsOut)
        {
            // A list pin writes its count, then record, pin and a delay of 0 for each target, 12
            // bytes each. A single pin writes -1 or only its first connection; any further ones
            // are not written.
            if (pin.isList)
            {
                out.Int(int32_t(pin.connections.size()));
                for (const krScriptConnection& connection : pin.connections)
                {
                    out.Connection(connection);
                    out.Int(0);
                }
            }
            else if (pin.connections.empty())
                out.Int(krScriptFile::kNoReference);
            else
                out.Connection(pin.connections.front());
        }
        // The same as a single call pin out: -1, or the first connection only.
        for (const krScriptLinkPin& pin : node.dataPinsIn)
        {
            if (pin.connections.empty())
                out.Int(krScriptFile::kNoReference);
            else
                out.Connection(pin.connections.front());
        }
        for (const krScriptValueEntry& value : node.values)
            WriteValue(out, value);
    }
}
