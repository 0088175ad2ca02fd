/*
 * Writes the log as an RTF document that stays closed after every paragraph. The header ends with
 * the closing tail, and the base steps back over that tail before each paragraph, which ends with
 * the tail again. Colour codes become \cf words that index a colour table with seven entries, and
 * plain text is escaped character by character.
 */
#include "engine/app/console/krRTFConsole.h"

#include "engine/app/console/krFileConsoleCodes.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krColor.h"

#include <cstdint>

namespace
{

// Every line first steps back over it and writes it again after its paragraph.
constexpr char kDocumentEnd[] = "}\r\n";
// Three bytes, because sizeof also counts the terminating NUL.
constexpr int32_t kDocumentEndSize = sizeof kDocumentEnd - 1;

void AppendNumber(std::string& out, int value)
{
    out += std::to_string(value);
}

void AppendRtfChar(std::string& out, char16_t c)
{
    if (c == u'\\' || c == u'{' || c == u'}')
    {
        out += '\\';
        out += char(c);
    }
    else if (c < 0x80)
        out += char(c);
    else
    {
        // One signed 16-bit unit per control word (surrogate pairs as two), '?' for
        // readers without Unicode.
        out += "\\u";
        AppendNumber(out, int16_t(c));
        out += '?';
    }
}

void AppendColourEntry(std::string& out, const krColor& colour)
{
    out += "\\red";
    // A channel of 1.0 gives 255, and truncation turns 0.5 into 127.
    AppendNumber(out, int(colour.r * 255.0f));
    out += "\\green";
    AppendNumber(out, int(colour.g * 255.0f));
    out += "\\blue";
    AppendNumber(out, int(colour.b * 255.0f));
    out += ';';
}

} // namespace

std::string BuildRtfHeader()
{
    static const krColor* const kTable[] = {&krColor::Red,  &krColor::Green, &krColor::Yellow,
                                            &krColor::Blue, &krColor::Cyan,  &krColor::Magenta,
                                            &krColor::Black};
    std::string out = "{\\rtf1\r\n{\\colortbl;";
    for (const krColor* colour : kTable)
        AppendColourEntry(out, *colour);
    out += "}\r\n";
    out += kDocumentEnd;
    return out;
}

std::string BuildRtfParagraph(const krString& text)
{
    std::string out = "\\cf0 ";
    WalkColourCodes(
        text.View(), [&](char16_t c) { AppendRtfChar(out, c); },
        [&](char16_t code)
        {
            out += "\\cf";
            // Code '1' gives \cf1, the first entry after the empty default slot. The \cf0 at each
            // paragraph's start resets the colour to the default.
            AppendNumber(out, int(code) - int(u'0'));
            out += ' ';
        });
    out += "\\par\r\n";
    out += kDocumentEnd;
    return out;
}

krRTFConsole::krRTFConsole(const krString& fileName) : krRTFConsole(OpenFileWrite(fileName, -1)) {}

krRTFConsole::krRTFConsole(std::unique_ptr<krWriteStream> stream)
    : krFileConsoleBase(u"krEngine RTF console", std::move(stream), &BuildRtfParagraph, kDocumentEndSize)
{
    // The header goes out once, before any line, so the first rewind lands on its tail.
    WriteAndFlush(BuildRtfHeader());
}
