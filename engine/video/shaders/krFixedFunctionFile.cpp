/*
 * Reads a fixed-function program file, at most kMaxFixedFunctionFileBytes, into the XML element
 * parser, which hands each element's name (converted from UTF-8) and its raw attribute array to
 * the caller's handler. ForEachAttribute turns that array into name and value strings.
 */
#include "engine/video/shaders/krFixedFunctionFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krXmlElements.h"

void ReadFixedFunctionFile(const krString& path, const krFixedFunctionElementHandler& onElement)
{
    const std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    krXmlElementParser parser([&](const char* name, const char** attributes)
                              { onElement(krString::FromUtf8(name), attributes); });
    // With no stream there is nothing to read, so a missing file gets the same error line as a
    // file that is too large or malformed.
    const std::optional<std::vector<char>> bytes =
        stream ? ReadBoundedStream(*stream, kMaxFixedFunctionFileBytes) : std::nullopt;
    if (!bytes || !parser.Parse(*bytes)) krConsoleHub::Printf("%ls contains errors", path);
}

void ForEachAttribute(const char** attributes,
                      const std::function<void(const krString& name, const krString& value)>& use)
{
    // The array alternates names and values; the walk stops at a null array, a null name or a name
    // with no value.
    for (; attributes && attributes[0] && attributes[1]; attributes += 2)
        use(krString::FromUtf8(attributes[0]), krString::FromUtf8(attributes[1]));
}
