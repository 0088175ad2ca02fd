#pragma once
// The trigger target as the editor shows it, in the actions' blue: its name
// as its line, placed from the game's camera, with normal links and one
// target link (offered only while it has none). An editor's target is never
// among a game's targets, so scripts firing targets by name never reach it.
#include "editor/krEditTrigger.h"
#include "game/missions/krTriggerMessages.h"
#include "game/missions/logic/krTriggerTarget.h"

class krEditTriggerTarget : public krEditTrigger<krTriggerTarget>
{
    KR_EDIT_TRIGGER(krEditTriggerTarget, krTriggerTarget)
public:
    static void DeclareMessages(krMessageDeclarer<krEditTriggerTarget>& messages);
    krEditTriggerTarget();
    krEditTriggerTarget(const krEditTriggerTarget& source);
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    bool SupportsLinkKind(int32_t kind) const override;
    // The first 32 bytes, as sent; the line stays.
    void SetOrientationFromMessage(const krTriggerSendOrientationData& pose);
    void UpdateTexts();
};
