// Stand-in for the online platform until the network session is built: a
// platform with no user, no lobbies and no peers. It always starts, and no
// packet ever arrives. Delete when the real layer lands.
#include "engine/net/krSteamLayer.h"

krSteamLayer* activeSteamLayer = nullptr;

void krSteamLayer::InitSteam()
{
    activeSteamLayer = this;
}

void krSteamLayer::PumpP2PPackets() {}

namespace
{
int32_t callbackRuns = 0;
}

void SteamRunCallbacks()
{
    ++callbackRuns;
}

int32_t SteamCallbackRuns()
{
    return callbackRuns;
}
