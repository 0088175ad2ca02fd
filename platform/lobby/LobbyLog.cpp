/*
 * Appends the line end and writes the whole line in one call to descriptor 2.
 */
#include "platform/lobby/LobbyLog.h"

#include "platform/os/Terminal.h"

#include <string>

namespace lobby
{

void WriteLobbyLogLine(std::string_view line)
{
    std::string text(line);
    text += '\n';
    os::WriteAll(2, text);
}

} // namespace lobby
