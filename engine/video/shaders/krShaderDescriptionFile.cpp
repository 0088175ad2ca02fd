#include "engine/video/shaders/krShaderDescriptionFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/video/shaders/krShaderDescriptionReader.h"

#include <algorithm>
#include <expat.h>
#include <memory>
#include <optional>
#include <vector>

namespace
{
// Deeper element nesting stops the parse: no description needs it.
constexpr int32_t kMaxElementDepth = 256;
constexpr int32_t kReadChunk = 64 << 10;

struct ParserFree
{
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<XML_ParserStruct, ParserFree>;

struct ParseState
{
    krShaderDescriptionReader* reader;
    XML_Parser parser;
    int32_t depth = 0;
    bool stopped = false;

    void Stop()
    {
        stopped = true;
        XML_StopParser(parser, XML_FALSE);
    }
};

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* state = static_cast<ParseState*>(data);
    if (state->stopped) return;
    if (++state->depth > kMaxElementDepth) return state->Stop();
    state->reader->OnElement(name, attributes);
}

void XMLCALL EndElement(void* data, const XML_Char*)
{
    --static_cast<ParseState*>(data)->depth;
}

// Declared entities are how a small file expands into a huge one; descriptions
// have no use for them.
void XMLCALL RefuseEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                          const XML_Char*, const XML_Char*, const XML_Char*)
{
    static_cast<ParseState*>(data)->Stop();
}

// The whole stream, whatever size it reports; null when it holds more than
// the limit.
std::optional<std::vector<char>> ReadBounded(krReadStream& stream)
{
    std::vector<char> bytes;
    bytes.reserve(size_t(std::clamp(stream.GetSize(), 0, kMaxShaderDescriptionFileBytes)));
    for (;;)
    {
        const size_t held = bytes.size();
        if (held > size_t(kMaxShaderDescriptionFileBytes)) return std::nullopt;
        bytes.resize(held + kReadChunk);
        const int32_t got = stream.Read(bytes.data() + held, kReadChunk);
        bytes.resize(held + size_t(got));
        if (got < kReadChunk) return bytes;
    }
}

void TraceLoading(const krString& path)
{
    krConsoleHub::PrintfLevel3("D3D9Video: Loading %ls", path);
}

void ReportErrors(const krString& path)
{
    krConsoleHub::Printf("D3D9Video: %ls contains errors", path);
}
} // namespace

void ReadShaderDescriptionFile(krShaderDescription& description, const krString& path)
{
    krShaderDescriptionReader(description).ReadFile(path);
}

void krShaderDescriptionReader::ReadFile(const krString& path)
{
    const krString including = path_;
    path_ = path;
    ++files_;
    Parse(path);
    path_ = including;
}

void krShaderDescriptionReader::Parse(const krString& path)
{
    TraceLoading(path);
    const std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    TraceLoading(path);
    const Parser parser(XML_ParserCreate(nullptr));
    TraceLoading(path);
    if (!parser) return ReportErrors(path);
    ParseState state{this, parser.get()};
    XML_SetUserData(parser.get(), &state);
    TraceLoading(path);
    XML_SetElementHandler(parser.get(), StartElement, EndElement);
    XML_SetEntityDeclHandler(parser.get(), RefuseEntity);
    TraceLoading(path);
    const std::optional<std::vector<char>> bytes = ReadBounded(*stream);
    TraceLoading(path);

    if (!bytes)
        krConsoleHub::Printf("D3D9Video: %ls is larger than %d bytes", path, kMaxShaderDescriptionFileBytes);
    else if (XML_Parse(parser.get(), bytes->data(), int(bytes->size()), XML_TRUE) == XML_STATUS_ERROR)
        ReportErrors(path);
}
