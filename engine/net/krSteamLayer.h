#pragma once
// The program's link to the online platform: it starts the platform, and each
// pass of the main loop hands the peer-to-peer packets waiting for this peer to
// the network code. The layer is made once at start-up and lives to the end of
// the process; activeSteamLayer is the way to it. Until the network session is
// built, krSteamLayerStandIn.cpp stands in for it: no peer, no packet.
#include <cstdint>

class krSteamLayer
{
public:
    // Starts the platform; once it runs, this layer becomes activeSteamLayer.
    void InitSteam();
    // Delivers every packet that waits.
    void PumpP2PPackets();
};

// Null until a layer has started the platform; never cleared.
extern krSteamLayer* activeSteamLayer;

// Lets the platform run its pending callbacks; the game calls it once a frame.
void SteamRunCallbacks();
// How often SteamRunCallbacks ran (the stand-in's count, for tests).
int32_t SteamCallbackRuns();
