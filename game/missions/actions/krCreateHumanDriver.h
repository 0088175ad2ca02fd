#pragma once
// The mission node that puts the local player into a car. Fired while enabled
// it takes the first car its target links name (the last id of each answer),
// else the instigator's, makes a human driver for it bound to local player
// slot 0 and settles that slot's camera on the car at once; its links fire
// with its own id whether or not a driver was made. It does not replicate:
// each peer puts its own player in. A reset removes the driver it made last;
// asked for its targets it appends the car of player slot 0. Main thread only.
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

class krCreateHumanDriver : public krTrigger
{
    KR_CLASS(krCreateHumanDriver, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krCreateHumanDriver>& messages);

    // From this data version on the target links are counted; before it the
    // record holds two references (one at version 1).
    static constexpr int32_t kCountedTargetsVersion = 9;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerReset();
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void GetTriggerTarget(krTriggerTargets& request);

    // The driver made last, 0 before the first; not saved.
    int32_t driverId = 0;
    std::vector<int32_t> targetLinks;

private:
    template <class Fields> void ListFields(Fields& fields);

    // The car the entity of that id names: the last id of its answer, when
    // that entity is in the scene; 0 otherwise.
    int32_t CarNamedBy(int32_t id) const;
    void PutPlayerInto(int32_t carId);
};
