/*
 * Reads one car XML file and feeds each element's name and attributes to the handler, naming the
 * file in readingFile during the parse and then restoring the outer name.
 */
#include "game/cardata/krCarXmlFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krXmlElements.h"

#include <utility>

bool ReadCarXmlFile(const krString& path, krString& readingFile,
                    const std::function<void(const char* name, const char** attributes)>& handler)
{
    std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    // Only a negative size returns false. An oversized or unparsable file gets one console line
    // and still returns true.
    if (stream->GetSize() < 0) return false;
    const std::optional<std::vector<char>> text = ReadBoundedStream(*stream, kMaxCarXmlFileSize);
    stream.reset();
    const krString outer = std::exchange(readingFile, path);
    krXmlElementParser parser(handler);
    if (!text || !parser.Parse(*text)) krConsoleHub::Printf("Car reading error in %ls", path);
    readingFile = outer;
    return true;
}
