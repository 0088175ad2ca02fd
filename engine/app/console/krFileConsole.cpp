/*
 * Renders plain log lines, with colour codes stripped, CR LF added and UTF-16 turned into UTF-8.
 * Both constructors hand this renderer and a rewind of zero to the shared file-console base.
 */
#include "engine/app/console/krFileConsole.h"

#include "engine/app/console/krFileConsoleCodes.h"
#include "engine/core/io/krFile.h"
#include "platform/os/TextCodec.h"

std::string BuildPlainLogLine(const krString& text)
{
    std::u16string line;
    // Code characters are dropped; only plain characters reach the line.
    WalkColourCodes(
        text.View(), [&](char16_t c) { line += c; }, [](char16_t) {});
    line += u"\r\n";
    return os::Utf16ToUtf8(line);
}

krFileConsole::krFileConsole(const krString& fileName) : krFileConsole(OpenFileWrite(fileName, -1)) {}

krFileConsole::krFileConsole(std::unique_ptr<krWriteStream> stream)
    : krFileConsoleBase(u"krEngine File console", std::move(stream), &BuildPlainLogLine, 0)
{
}
