#pragma once
// The rush mode's end-of-game values as the mission designer sets them: the
// respect, money and contacts a mission gives and the cars it earns and loses.
// Saved and read with the mission; at run time the node is inert: firing it
// does nothing. Its krDeadSequence moves the game scene's next entity id on.
// Main thread only.
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

// The game scene's next free entity id, then the instigator of the firing
// that follows.
struct krDeadSequenceData
{
    int32_t nextId = 0;
    int32_t instigator = 0;
};
static_assert(sizeof(krDeadSequenceData) == 8);
KR_MESSAGE_CLASS(krDeadSequence, krDeadSequenceData)

class krRushEndGame : public krTrigger
{
    KR_CLASS(krRushEndGame, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krRushEndGame>& messages);

    krRushEndGame() = default;
    ~krRushEndGame() override;

    // The earned cars before the lost ones.
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    // The scene's next id is only ever raised: ids below it may be taken.
    virtual void OnDeadSequence(const krDeadSequenceData& sequence);
    // Firing: nothing, enabled or not, and nothing passed on.
    void DoNothing(const int32_t&) {}

    int32_t respect = 0;
    int32_t money = 0;
    int32_t contacts = 0;
    std::vector<krString> lostCars;
    std::vector<krString> earnedCars;

private:
    template <class Fields> void ListFields(Fields& fields);
};
