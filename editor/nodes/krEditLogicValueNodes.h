#pragma once
// The logic nodes that show and edit one value of their run-time kind: the
// timer ("Time: %.2f"), the random pick ("Count = %d"), the key node (its
// binding's name only; its two lines are fixed and its key condition is
// carried as read), all in the logic kinds' orange and linking with their
// targets' consent; and the script clean ("CleanWorld = True"), in the
// actions' blue, linking to anything, its second flag kept as read.
#include "editor/krEditTrigger.h"
#include "game/missions/actions/krScriptClean.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/missions/logic/krRandomTrigger.h"
#include "game/missions/logic/krTimeTrigger.h"

class krEditTimeTrigger : public krEditTrigger<krTimeTrigger>
{
    KR_EDIT_TRIGGER(krEditTimeTrigger, krTimeTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEditTimeTrigger>& messages);
    krEditTimeTrigger();
    krEditTimeTrigger(const krEditTimeTrigger& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    void UpdateTexts();
};

class krEditRandomTrigger : public krEditTrigger<krRandomTrigger>
{
    KR_EDIT_TRIGGER(krEditRandomTrigger, krRandomTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEditRandomTrigger>& messages);
    krEditRandomTrigger();
    krEditRandomTrigger(const krEditRandomTrigger& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    void UpdateTexts();
};

class krEditKeyTrigger : public krEditTrigger<krKeyTrigger>
{
    KR_EDIT_TRIGGER(krEditKeyTrigger, krKeyTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEditKeyTrigger>& messages);
    krEditKeyTrigger();
    krEditKeyTrigger(const krEditKeyTrigger& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    void UpdateTexts();
};

class krEditScriptClean : public krEditTrigger<krScriptClean>
{
    KR_EDIT_TRIGGER(krEditScriptClean, krScriptClean)
public:
    static void DeclareMessages(krMessageDeclarer<krEditScriptClean>& messages);
    krEditScriptClean();
    krEditScriptClean(const krEditScriptClean& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    void UpdateTexts();
};
