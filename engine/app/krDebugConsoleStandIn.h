#pragma once
// The debug console of a run without a window, until the terminal console is
// built: every console line it receives goes to standard output, colour codes
// removed. Lines printed before it is attached are not shown.
#include "engine/core/krConsoleSink.h"

#include <string>

class krDebugConsoleStandIn : public krConsoleSink
{
public:
    krDebugConsoleStandIn();
    ~krDebugConsoleStandIn() override;

    void Output(const krString& text) override;
};

// The line as the console shows it: "^^" is one caret, a caret and the character
// after it are dropped, a caret at the end stays, a NUL ends the line.
std::string BuildDebugConsoleLine(const krString& text);
