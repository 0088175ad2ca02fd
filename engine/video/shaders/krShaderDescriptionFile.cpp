/*
 * Reads one shader description file into a description through a krShaderDescriptionReader made
 * for that read. ReadFile makes the file the current one, counts it in files_ and calls Parse.
 * Parse opens the file, reads it up to kMaxShaderDescriptionFileBytes and gives the bytes to an
 * XML element parser, whose callback passes each element to OnElement. After Parse, path_ is set
 * back to the file that was current before, so a read nested inside another parse leaves the outer
 * file current again.
 */
#include "engine/video/shaders/krShaderDescriptionFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/video/shaders/krShaderDescriptionReader.h"
#include "engine/core/io/krXmlElements.h"

#include <memory>
#include <optional>
#include <vector>

namespace
{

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
    krXmlElementParser parser([this](const char* name, const char** attributes)
                              { OnElement(name, attributes); });
    TraceLoading(path);
    // A file that cannot be opened and a parser that failed to set up both give the same error
    // line, and nothing is added to the description.
    if (!parser.IsValid() || !stream) return ReportErrors(path);
    TraceLoading(path);
    TraceLoading(path);
    const std::optional<std::vector<char>> bytes = ReadBoundedStream(*stream, kMaxShaderDescriptionFileBytes);
    TraceLoading(path);

    // Without bytes the file went over the size limit, and nothing of it is parsed.
    if (!bytes)
        krConsoleHub::Printf("D3D9Video: %ls is larger than %d bytes", path, kMaxShaderDescriptionFileBytes);
    else if (!parser.Parse(*bytes))
        ReportErrors(path);
}
