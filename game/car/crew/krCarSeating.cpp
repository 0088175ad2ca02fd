// Who sits in the car: a human player's binding and the rush mode's details
// of the player the car is made for.
#include "game/car/krNewCar.h"

void krNewCar::BindPlayer(int32_t driverId, int32_t playerIndex, const std::array<int32_t, 16>* setupRecord,
                          int32_t sharedPlayerIndex)
{
    crew.driverId = driverId;
    crew.playerIndex = playerIndex;
    if (setupRecord) crew.playerSlotRecord = *setupRecord;
    crew.playerIndices[0] = sharedPlayerIndex;
}

void krNewCar::TakePlayerDetails(const krCarPlayerDetails& details)
{
    crew.TakePlayerDetails(details);
    inputs.aiHandling = details.isAI;
}
