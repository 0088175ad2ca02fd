#include "engine/core/io/krXmlElements.h"

#include <algorithm>
#include <expat.h>

namespace
{
// Deeper element nesting stops the parse: no file of these kinds needs it.
constexpr int32_t kMaxElementDepth = 256;
constexpr int32_t kReadChunk = 64 << 10;
} // namespace

std::optional<std::vector<char>> ReadBoundedStream(krReadStream& stream, int32_t maxBytes)
{
    const int32_t size = stream.GetSize();
    std::vector<char> bytes;
    bytes.reserve(size_t(std::clamp(size, 0, maxBytes)) + 1);
    // A stream that knows its size is read in one chunk of that and a byte more to see its end:
    // most files are a few hundred bytes, and every chunk is zero-filled first.
    int32_t chunk = size >= 0 ? std::min(size, kReadChunk - 1) + 1 : kReadChunk;
    for (;;)
    {
        const size_t held = bytes.size();
        if (held > size_t(maxBytes)) return std::nullopt;
        bytes.resize(held + size_t(chunk));
        const int32_t got = std::max(stream.Read(bytes.data() + held, chunk), 0);
        bytes.resize(held + size_t(got));
        if (got < chunk)
        {
            // The last chunk may take the whole past the bound.
            if (bytes.size() > size_t(maxBytes)) return std::nullopt;
            return bytes;
        }
        chunk = kReadChunk;
    }
}

krXmlElementParser::krXmlElementParser(Handler handler, EndHandler end)
    : handler_(std::move(handler)), end_(std::move(end)), parser_(XML_ParserCreate(nullptr))
{
    if (parser_ == nullptr) return;
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, StartElement, EndElement);
    XML_SetEntityDeclHandler(parser_, RefuseEntity);
}

krXmlElementParser::~krXmlElementParser()
{
    if (parser_) XML_ParserFree(parser_);
}

bool krXmlElementParser::Parse(const std::vector<char>& bytes)
{
    if (parser_ == nullptr) return false;
    return XML_Parse(parser_, bytes.data(), int(bytes.size()), XML_TRUE) != XML_STATUS_ERROR && !stopped_;
}

void krXmlElementParser::Stop()
{
    stopped_ = true;
    XML_StopParser(parser_, XML_FALSE);
}

void krXmlElementParser::StartElement(void* data, const char* name, const char** attributes)
{
    auto* self = static_cast<krXmlElementParser*>(data);
    if (self->stopped_) return;
    if (++self->depth_ > kMaxElementDepth) return self->Stop();
    self->handler_(name, attributes);
}

void krXmlElementParser::EndElement(void* data, const char* name)
{
    auto* self = static_cast<krXmlElementParser*>(data);
    --self->depth_;
    if (!self->stopped_ && self->end_) self->end_(name);
}

void krXmlElementParser::RefuseEntity(void* data, const char*, int, const char*, int, const char*,
                                      const char*, const char*, const char*)
{
    static_cast<krXmlElementParser*>(data)->Stop();
}
