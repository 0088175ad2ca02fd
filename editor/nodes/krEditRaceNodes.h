#pragma once
// The race's nodes, in the actions' blue, linking to anything: the checkpoint
// ("AlwaysRender = True" or "False"), placed from the game's camera, its
// normal and alternate links in two lists; and the finish line over two empty
// lines, its normal, subject, target and alternate links each in its own list
// (its unused list, its lap links and its racer sources, as the race reads
// them).
#include "editor/krEditTrigger.h"
#include "game/missions/krTriggerMessages.h"
#include "game/modes/krCheckpoint.h"
#include "game/modes/krFinish.h"

class krEditCheckpoint : public krEditTrigger<krCheckpoint>
{
    KR_EDIT_TRIGGER(krEditCheckpoint, krCheckpoint)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCheckpoint>& messages);
    krEditCheckpoint();
    // The saved fields and links; nothing the game loaded for the source.
    krEditCheckpoint(const krEditCheckpoint& source);
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    // The first 32 bytes, as sent; the line stays.
    void SetOrientationFromMessage(const krTriggerSendOrientationData& pose);
    void UpdateTexts();
};

class krEditFinish : public krEditTrigger<krFinish>
{
    KR_EDIT_TRIGGER(krEditFinish, krFinish)
public:
    static void DeclareMessages(krMessageDeclarer<krEditFinish>& messages);
    krEditFinish();
    // The saved fields and links; no race.
    krEditFinish(const krEditFinish& source);
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
};
