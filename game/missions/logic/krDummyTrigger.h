#pragma once
// The relay node: passes each firing on to its links with the instigator it
// received, and each reset with the payload it received. A disabled relay
// stops firings but still forwards resets. It replicates nothing.
#include "game/missions/krTrigger.h"

class krDummyTrigger : public krTrigger
{
    KR_CLASS(krDummyTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krDummyTrigger>& messages);

    virtual void OnTriggerReset(void* payload, int32_t size);
    virtual bool OnTrigger(int32_t instigator);

private:
    void OnResetMessage(uint8_t& payload, int32_t size, int32_t connection1, int32_t connection2);
};
