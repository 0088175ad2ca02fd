#pragma once
// Stand-in for the input device until the devices subsystem is built: tests say
// which keys went down, came up or are held in the coming frame. Delete with the
// other stand-ins of this folder.
#include "engine/core/base/krRecentLog.h"
#include "engine/devices/krInputDevice.h"
#include "engine/devices/krTextListener.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

class krInputStandIn : public krInputDevice
{
public:
    void Update(float dt) override { AppendRecent(updates, dt); }
    bool WasReleased(int32_t keyCode) override { return released.count(keyCode) != 0; }
    bool IsHeld(int32_t keyCode) override { return held.count(keyCode) != 0; }
    bool WasPressed(int32_t keyCode) override { return pressed.count(keyCode) != 0; }
    // Keys in repeating count as pressed again; the delays asked for are kept.
    bool WasPressedRepeating(int32_t keyCode, float firstDelay, float interval) override
    {
        AppendRecent(repeatDelays, {firstDelay, interval});
        return WasPressed(keyCode) || repeating.count(keyCode) != 0;
    }
    void AddTextListener(krTextListener* listener) override
    {
        std::erase(textListeners, listener);
        listener->listening = true;
        textListeners.insert(textListeners.begin(), listener);
    }
    void RemoveTextListener(krTextListener* listener) override
    {
        const auto found = std::find(textListeners.begin(), textListeners.end(), listener);
        if (found == textListeners.end()) return;
        textListeners.erase(found);
        listener->listening = false;
    }

    // Ends the frame's key events; held keys stay held.
    void ClearEvents()
    {
        pressed.clear();
        released.clear();
        repeating.clear();
    }

    std::set<int32_t> pressed;
    std::set<int32_t> released;
    std::set<int32_t> held;
    std::set<int32_t> repeating;
    std::vector<std::pair<float, float>> repeatDelays;
    std::vector<krTextListener*> textListeners;
    std::vector<float> updates;
};
