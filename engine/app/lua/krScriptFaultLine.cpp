#include "engine/app/lua/krScriptFaultLine.h"

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The first ":<digits>:" of the message; 0 when there is none.
size_t FaultLine(std::string_view message)
{
    for (size_t colon = message.find(':'); colon != message.npos; colon = message.find(':', colon + 1))
    {
        constexpr size_t kMostDigits = 9;
        size_t end = colon + 1;
        size_t line = 0;
        while (end < message.size() && IsDigit(message[end]) && end - colon <= kMostDigits)
            line = line * 10 + size_t(message[end++] - '0');
        if (end > colon + 1 && end < message.size() && message[end] == ':') return line;
    }
    return 0;
}

} // namespace

size_t ScriptBytesBeforeFaultLine(std::string_view script, std::string_view message)
{
    const size_t faultLine = FaultLine(message);
    size_t line = 1;
    size_t i = 0;
    while (line < faultLine && i < script.size())
    {
        const char c = script[i++];
        if (c != '\n' && c != '\r') continue;
        if (i < script.size() && (script[i] == '\n' || script[i] == '\r') && script[i] != c) ++i;
        ++line;
    }
    return line == faultLine ? i : 0;
}
