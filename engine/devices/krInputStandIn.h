#pragma once
// Stand-in for the input device until the devices subsystem is built: no key
// ever goes down; text listeners are kept in order, though nothing is typed.
// Delete with the other stand-ins of this folder.
#include "engine/devices/krInputDevice.h"

#include <vector>

class krInputStandIn : public krInputDevice
{
public:
    void Update(float) override {}
    bool WasReleased(int32_t) override { return false; }
    bool IsHeld(int32_t) override { return false; }
    bool WasPressed(int32_t) override { return false; }
    bool WasPressedRepeating(int32_t, float, float) override { return false; }
    void AddTextListener(krTextListener* listener) override;
    void RemoveTextListener(krTextListener* listener) override;

    // Front first.
    const std::vector<krTextListener*>& GetTextListeners() const { return textListeners_; }

private:
    std::vector<krTextListener*> textListeners_;
};
