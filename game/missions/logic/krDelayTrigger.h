#pragma once
// A relay that the fire functions serve after every other link: it answers
// krTriggerDelay, so everything the other links set off has run before it
// passes the firing on, with the instigator it received. It replicates nothing.
#include "game/missions/krTrigger.h"

class krDelayTrigger : public krTrigger
{
    KR_CLASS(krDelayTrigger, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krDelayTrigger>& messages);

    virtual bool OnTrigger(int32_t instigator);
    // Its presence in the message map is the answer.
    virtual void OnTriggerDelay() {}
};
