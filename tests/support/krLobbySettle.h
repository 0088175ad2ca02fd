#pragma once
// Moves everything sent so far between the lobby service in this process and
// its LAN instances: rounds of both until three in a row move nothing. The
// guard only ends traffic that never stops.
#include "platform/lobbyservice/LobbyServer.h"
#include "tests/support/krWaitUntil.h"

#include <chrono>

// False when the traffic went on until the hang guard.
template <class PollInstances>
bool SettleLobbyService(lobby::LobbyServer& service, PollInstances&& pollInstances)
{
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    for (int quiet = 0; quiet < 3;)
    {
        if (std::chrono::steady_clock::now() > end) return false;
        quiet = service.Pump() ? 0 : quiet + 1;
        pollInstances();
    }
    return true;
}
