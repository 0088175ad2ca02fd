#pragma once
// The mission node that takes drivers, and unless it keeps cars their cars,
// out of the game. Fired while enabled it replicates the firing and asks each
// of its links for its targets, into one list kept for the whole action (an
// answer that appends brings earlier ids round again, which are then gone);
// each car among them loses the driver it records and, without keepCar, is
// removed itself. Ids that name no car are left alone. Its links are not
// fired. Main thread only.
#include "game/missions/krTrigger.h"

#include <cstdint>

class krNewCar;

class krDestroyAIDriver : public krTrigger
{
    KR_CLASS(krDestroyAIDriver, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krDestroyAIDriver>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);

    // Set: only the driver goes, and the car records none.
    uint8_t keepCar = 0;

private:
    template <class Fields> void ListFields(Fields& fields);

    void RemoveDriver(krNewCar& car);
};
