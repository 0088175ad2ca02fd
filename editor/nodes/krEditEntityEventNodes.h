#pragma once
// The event nodes of entities, in the actions' blue: the damage and killed
// events ("Refer killer = True" or "False"; their other two values only in
// their dialogs), the player-car node (one number, an empty line) and the
// building node (a building's name, an empty line, links to anything, and a
// placement from the game that it takes and ignores). The killed event keeps
// normal links only: it refuses target links, and subject and alternate
// links pass but leave nothing behind.
#include "editor/krEditTrigger.h"
#include "game/missions/events/krEntityEventNodes.h"
#include "game/missions/events/krVolumeEventNodes.h"
#include "game/missions/krTriggerMessages.h"

class krEditDamageTrigger : public krEditTrigger<krDamageTrigger>
{
    KR_EDIT_TRIGGER(krEditDamageTrigger, krDamageTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEditDamageTrigger>& messages);
    krEditDamageTrigger();
    krEditDamageTrigger(const krEditDamageTrigger& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    void UpdateTexts();
};

class krEditEntityKilledEvent : public krEditTrigger<krEntityKilledEvent>
{
    KR_EDIT_TRIGGER(krEditEntityKilledEvent, krEntityKilledEvent)
public:
    static void DeclareMessages(krMessageDeclarer<krEditEntityKilledEvent>& messages);
    krEditEntityKilledEvent();
    krEditEntityKilledEvent(const krEditEntityKilledEvent& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
    void UpdateTexts();
    bool SupportsLinkKind(int32_t kind) const override;
};

class krEditPlayerCarTrigger : public krEditTrigger<krPlayerCarTrigger>
{
    KR_EDIT_TRIGGER(krEditPlayerCarTrigger, krPlayerCarTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEditPlayerCarTrigger>& messages);
    krEditPlayerCarTrigger();
    krEditPlayerCarTrigger(const krEditPlayerCarTrigger& source) = default;
    void Read(krSerializeLoad& reader) override;
    bool ShowSettings(ui::WindowId parent) override;
};

class krEditBuildingTrigger : public krEditTrigger<krBuildingTrigger>
{
    KR_EDIT_TRIGGER(krEditBuildingTrigger, krBuildingTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEditBuildingTrigger>& messages);
    krEditBuildingTrigger();
    krEditBuildingTrigger(const krEditBuildingTrigger& source) = default;
    bool ShowSettings(ui::WindowId parent) override;
    // A building stands where it stands.
    void SetOrientationFromMessage(const krTriggerSendOrientationData& /*pose*/) {}
};
