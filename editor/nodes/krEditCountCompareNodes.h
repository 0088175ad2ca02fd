#pragma once
// The counting and comparing logic nodes, in the logic kinds' orange: the
// count node shows its operation, initial and maximum counts; the compare
// node its operation, and it links by every kind: normal, subject, target
// and alternate (the three lists of its run-time part). Both edit their
// operation as its text; a stored code the texts do not cover shows "==" and
// is kept until the dialog is confirmed.
#include "editor/krEditTrigger.h"
#include "game/missions/logic/krCompareTrigger.h"
#include "game/missions/logic/krCountTrigger.h"

class krEditCountTrigger : public krEditTrigger<krCountTrigger>
{
    KR_EDIT_TRIGGER(krEditCountTrigger, krCountTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCountTrigger>& messages);
    krEditCountTrigger();
    krEditCountTrigger(const krEditCountTrigger& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    void UpdateTexts();
};

class krEditCompareTrigger : public krEditTrigger<krCompareTrigger>
{
    KR_EDIT_TRIGGER(krEditCompareTrigger, krCompareTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCompareTrigger>& messages);
    krEditCompareTrigger();
    krEditCompareTrigger(const krEditCompareTrigger& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    // Line 0 and the colours; the other two lines stay empty.
    void UpdateTexts();
};
