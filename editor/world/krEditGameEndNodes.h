#pragma once
// The nodes that end a game and those of the rush mode. The end of a game
// shows "Silent : %s" and "Success : %s" and edits its end message. The rush
// nodes show empty lines: the player creation and the rush end link without
// their targets' consent, the rush start takes the car nodes that race as its
// subjects and has no settings, and shows no box saying so. A rush end's
// dialog edits one earned and one lost car: OK keeps at most one of each.
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krEndGame.h"
#include "game/modes/krRushCreatePlayer.h"
#include "game/modes/krRushEndGame.h"
#include "game/modes/krRushStart.h"

class krEditEndGame : public krEditWorldNode<krEndGame>
{
    KR_EDIT_TRIGGER(krEditEndGame, krEndGame)
public:
    static void DeclareMessages(krMessageDeclarer<krEditEndGame>& messages);

    krEditEndGame();
    krEditEndGame(const krEditEndGame& source) = default;

    bool ShowSettings(ui::WindowId parent) override;

private:
    void RefreshTexts() override;
};

class krEditRushCreatePlayer : public krEditWorldNode<krRushCreatePlayer>
{
    KR_EDIT_TRIGGER(krEditRushCreatePlayer, krRushCreatePlayer)
public:
    static void DeclareMessages(krMessageDeclarer<krEditRushCreatePlayer>& messages);

    krEditRushCreatePlayer();
    krEditRushCreatePlayer(const krEditRushCreatePlayer& source) = default;

    bool ShowSettings(ui::WindowId parent) override;
    // The car it filled in is the running mission's.
    void OnCopied() override;
};

class krEditRushEndGame : public krEditWorldNode<krRushEndGame>
{
    KR_EDIT_TRIGGER(krEditRushEndGame, krRushEndGame)
public:
    static void DeclareMessages(krMessageDeclarer<krEditRushEndGame>& messages);

    krEditRushEndGame();
    krEditRushEndGame(const krEditRushEndGame& source) = default;

    bool ShowSettings(ui::WindowId parent) override;
};

class krEditRushStart : public krEditWorldNode<krRushStart>
{
    KR_EDIT_TRIGGER(krEditRushStart, krRushStart)
public:
    static void DeclareMessages(krMessageDeclarer<krEditRushStart>& messages);

    krEditRushStart();
    krEditRushStart(const krEditRushStart& source) = default;

    // Nothing to edit, and nothing shown.
    bool ShowSettings(ui::WindowId parent) override;
    // Its drivers and countdown are the running mission's.
    void OnCopied() override;
};
