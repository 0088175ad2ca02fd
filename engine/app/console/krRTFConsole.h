#pragma once
// A coloured log kept as a Rich Text Format document: the colour codes of the
// lines become RTF colours, and the file is a complete document after every line.
#include "engine/app/console/krFileConsoleBase.h"

#include <memory>
#include <string>

class krRTFConsole : public krFileConsoleBase
{
public:
    // Opens the file through the mounted file systems and writes the document's frame.
    explicit krRTFConsole(const krString& fileName);
    explicit krRTFConsole(std::unique_ptr<krWriteStream> stream);
};

// The document's frame: its opening, the colour table of the codes ^1 to ^7, and its closing.
std::string BuildRtfHeader();
// One line as a paragraph, followed by the document's closing. Braces, backslashes
// and characters beyond ASCII are escaped, so no text can break the document.
std::string BuildRtfParagraph(const krString& text);
