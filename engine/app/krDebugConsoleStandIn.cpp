/*
 * Writes each console line it receives to standard output, with colour codes removed. It reuses
 * the plain log's rendering without the CR LF, and the destructor leaves every hub entry first.
 */
#include "engine/app/krDebugConsoleStandIn.h"

#include "engine/app/krFileConsole.h"
#include "engine/core/krConsoleHub.h"
#include "platform/os/File.h"

std::string BuildDebugConsoleLine(const krString& text)
{
    // The plain log's rendering, without its line end.
    std::string line = BuildPlainLogLine(text);
    // The plain rendering always ends in CR LF, so there are always two bytes to drop.
    line.resize(line.size() - 2);
    return line;
}

krDebugConsoleStandIn::krDebugConsoleStandIn()
{
    SetName(krString(u"krEngine MFC Console"));
}

krDebugConsoleStandIn::~krDebugConsoleStandIn()
{
    if (krConsoleHub* hub = GetOwnerHub())
        while (hub->RemoveSink(this) != 0)
        {
        }
}

void krDebugConsoleStandIn::Output(const krString& text)
{
    os::WriteStandardOutputLine(BuildDebugConsoleLine(text));
}
