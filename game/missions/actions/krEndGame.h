#pragma once
// Closes a game: replicates its firing, makes a peer that hosts a direct session
// drop its connections, puts its end menu on top of the program's menu (making
// that menu when there is none), copies its Success flag into the menu's enabled
// flag and its Silent flag into the game's menu flag, and passes the firing on
// with the same instigator. It runs in full on every firing, enabled or not;
// what follows is up to the menu. Main thread only.
#include "engine/core/base/krString.h"
#include "game/missions/krTrigger.h"

#include <cstdint>

class krEndGame : public krTrigger
{
    KR_CLASS(krEndGame, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEndGame>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerMessage(int32_t instigator);

    uint8_t success = 0;
    uint8_t silent = 0;
    // As the menu reader takes it, extension included.
    krString menuName;

private:
    template <class Fields> void ListFields(Fields& fields);
};
