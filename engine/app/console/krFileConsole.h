#pragma once
// A plain-text log: one line per message with the colour codes removed, CR LF
// after each; no header and no time stamps.
#include "engine/app/console/krFileConsoleBase.h"

#include <memory>
#include <string>

class krFileConsole : public krFileConsoleBase
{
public:
    // Opens the file through the mounted file systems; writes nothing yet.
    explicit krFileConsole(const krString& fileName);
    explicit krFileConsole(std::unique_ptr<krWriteStream> stream);
};

// The line's bytes as UTF-8, codes removed, CR LF at the end.
std::string BuildPlainLogLine(const krString& text);
