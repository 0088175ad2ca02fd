#pragma once
// The engine's small XML files (shader descriptions, fixed-function programs,
// car, effect and visual-script sources ...): read whole up to a bound, then
// handed element by element, in document order, to a handler. Entity
// declarations and very deep nesting stop the parse, since no such file needs
// them.
#include "engine/core/io/krReadStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct XML_ParserStruct;

// The whole stream, whatever size it reports; none when it holds more than
// maxBytes.
std::optional<std::vector<char>> ReadBoundedStream(krReadStream& stream, int32_t maxBytes);

class krXmlElementParser
{
public:
    // attributes: name, value, ..., null (UTF-8, as the parser gives them).
    using Handler = std::function<void(const char* name, const char** attributes)>;
    using EndHandler = std::function<void(const char* name)>;

    // end, when given, hears each end tag whose start tag the handler heard.
    explicit krXmlElementParser(Handler handler, EndHandler end = nullptr);
    ~krXmlElementParser();
    krXmlElementParser(const krXmlElementParser&) = delete;
    krXmlElementParser& operator=(const krXmlElementParser&) = delete;

    // False when the parser could not be made.
    bool IsValid() const { return parser_ != nullptr; }
    // False when the text is not well-formed or was refused; the elements
    // before the fault have been handled.
    bool Parse(const std::vector<char>& bytes);

private:
    static void StartElement(void* data, const char* name, const char** attributes);
    static void EndElement(void* data, const char* name);
    static void RefuseEntity(void* data, const char*, int, const char*, int, const char*, const char*,
                             const char*, const char*);
    void Stop();

    Handler handler_;
    EndHandler end_;
    XML_ParserStruct* parser_;
    int32_t depth_ = 0;
    bool stopped_ = false;
};
