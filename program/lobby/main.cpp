// ruvex-lobby: the lobby service LAN instances meet at. It listens on the
// address and port its command line gives ("127.0.0.1:27900"; port 0 takes a
// free one), says where in one line, and runs until SIGINT or SIGTERM.
#include "platform/lobby/LobbyLog.h"
#include "platform/lobby/LobbyServerAddress.h"
#include "platform/lobbyservice/LobbyServer.h"
#include "platform/os/Signals.h"
#include "platform/os/Terminal.h"

#include <string>

int main(int argc, char** argv)
{
    const std::optional<net::Address> address =
        argc == 2 ? lobby::ParseLobbyServerAddress(argv[1]) : std::nullopt;
    if (!address)
    {
        lobby::WriteLobbyLogLine("usage: ruvex-lobby <address>:<port>   (port 0 takes a free one)");
        return 2;
    }
    const std::unique_ptr<os::StopSignalWatch> stop = os::StopSignalWatch::Install();
    lobby::LobbyServer server;
    if (!stop || !server.Listen(*address))
    {
        lobby::WriteLobbyLogLine("ruvex-lobby: cannot listen on " + std::string(argv[1]));
        return 1;
    }
    os::WriteAll(1, "ruvex-lobby listening on " + lobby::FormatLobbyServerAddress(server.ListenAddress()) +
                        "\n");
    // Idle, it looks again every millisecond; busy, at once.
    while (!stop->Poll(server.Pump() ? 0 : 1))
    {
    }
    return 0;
}
