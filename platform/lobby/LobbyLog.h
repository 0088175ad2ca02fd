#pragma once
// Where the LAN platform and the lobby service say what went wrong (a bad
// frame, a lost connection): one line each, to a sink of the caller's or, by
// default, the standard error stream.
#include <functional>
#include <string_view>

namespace lobby
{

using LobbyLogSink = std::function<void(std::string_view line)>;

// Writes the line, with its line end, to the standard error stream.
void WriteLobbyLogLine(std::string_view line);

// The sink, or the standard error stream when it is empty.
inline LobbyLogSink LobbyLogOrDefault(LobbyLogSink sink)
{
    return sink ? std::move(sink) : LobbyLogSink(&WriteLobbyLogLine);
}

} // namespace lobby
