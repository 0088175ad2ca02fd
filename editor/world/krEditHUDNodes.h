#pragma once
// The HUD and message nodes: the HUD menu (its file as the line; links
// without asking), the text message ("Icon: %s", "Key: %d", "Absolute: %s")
// and the HUD link (its name, slot and operation as three lines; target
// links). The menu and link nodes take the free camera's pose and keep
// nothing of it. A slot or operation no name has (from a file, or typed text
// in the dialog) shows as an empty line and is kept as it is.
#include "editor/world/krChoiceList.h"
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krCreateTextMessage.h"
#include "game/missions/actions/krHUDLink.h"
#include "game/missions/events/krCreateHUD.h"
#include "game/missions/krTriggerMessages.h"

class krEditCreateHUD : public krEditWorldNode<krCreateHUD>
{
    KR_EDIT_TRIGGER(krEditCreateHUD, krCreateHUD)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCreateHUD>& messages);

    krEditCreateHUD();
    // The fields; the menu is loaded by the copy's own mission.
    krEditCreateHUD(const krEditCreateHUD& source);

    bool ShowSettings(ui::WindowId parent) override;
    void OnSendOrientation(const krTriggerSendOrientationData& pose);

private:
    void RefreshTexts() override;
};

class krEditCreateTextMessage : public krEditWorldNode<krCreateTextMessage>
{
    KR_EDIT_TRIGGER(krEditCreateTextMessage, krCreateTextMessage)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCreateTextMessage>& messages);

    krEditCreateTextMessage();
    krEditCreateTextMessage(const krEditCreateTextMessage& source) = default;

    bool ShowSettings(ui::WindowId parent) override;

private:
    void RefreshTexts() override;
};

class krEditHUDLink : public krEditWorldNode<krHUDLink>
{
    KR_EDIT_TRIGGER(krEditHUDLink, krHUDLink)
public:
    static void DeclareMessages(krMessageDeclarer<krEditHUDLink>& messages);

    krEditHUDLink();
    // The fields and links; the arrow and the picture are the copy's own.
    krEditHUDLink(const krEditHUDLink& source);

    bool ShowSettings(ui::WindowId parent) override;
    void OnSendOrientation(const krTriggerSendOrientationData& pose);

    // "Space 1" to "Custom", and "Increment" to "Inc/Max+1": filled by the first node.
    static krChoiceList typeNames, modeNames;

private:
    void RefreshTexts() override;
};
