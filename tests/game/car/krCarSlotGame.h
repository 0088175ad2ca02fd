#pragma once
// A running game of local players, each a camera and the seat its player sits
// in, over the rig's world; the rig's cars are built for it.
#include "tests/game/car/krCarTestRig.h"

#include <utility>
#include <vector>

class SlotGame : public TestRunningGame
{
public:
    explicit SlotGame(CarRig& rig) : rigGame_(rig.game) { rig.running = this; }
    krPhysicsWorld* GetPhysicsWorld() const override { return rigGame_.GetPhysicsWorld(); }
    krShaderParams* GetWorldParams() const override { return rigGame_.GetWorldParams(); }
    int32_t GetPlayerSlotCount() const override { return int32_t(slots.size()); }
    int32_t FindPlayerByCamera(const krEntityCamera* camera) const override
    {
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].first == camera) return int32_t(i);
        return -1;
    }
    int32_t GetPlayerSeat(int32_t slot) const override
    {
        return slot >= 0 && size_t(slot) < slots.size() ? slots[size_t(slot)].second : -1;
    }

    std::vector<std::pair<const krEntityCamera*, int32_t>> slots;

private:
    const CarTestGame& rigGame_;
};
