#pragma once
// Stand-in for the input device until the devices subsystem is built: tests say
// which keys went down, came up or are held in the coming frame. Delete with the
// other stand-ins of this folder.
#include "engine/devices/krInputDevice.h"

#include <set>
#include <vector>

class krInputStandIn : public krInputDevice
{
public:
    void Update(float dt) override { updates.push_back(dt); }
    bool WasReleased(int32_t keyCode) override { return released.count(keyCode) != 0; }
    bool IsHeld(int32_t keyCode) override { return held.count(keyCode) != 0; }
    bool WasPressed(int32_t keyCode) override { return pressed.count(keyCode) != 0; }

    // Ends the frame's key events; held keys stay held.
    void ClearEvents()
    {
        pressed.clear();
        released.clear();
    }

    std::set<int32_t> pressed;
    std::set<int32_t> released;
    std::set<int32_t> held;
    std::vector<float> updates;
};
