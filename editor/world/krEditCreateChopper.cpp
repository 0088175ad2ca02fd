/*
 * Implements the editor's helicopter creation node. It registers a handler that stores each sent
 * pose in spawn. It copies itself from the trigger base plus created and spawn. It shows
 * spawn.type as its one line, and moves spawn's type, hit points and three ammo counts through the
 * Create Chopper dialog.
 */
#include "editor/world/krEditCreateChopper.h"

#include "editor/dialogs/krCreateChopperDialog.h"
#include "game/missions/krSerializeLoad.h"

void krEditCreateChopper::DeclareMessages(krMessageDeclarer<krEditCreateChopper>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditCreateChopper::OnSendOrientation>();
    DeclareNodeMessages(messages);
}

krEditCreateChopper::krEditCreateChopper() : krEditWorldNode(1)
{
    Refresh();
}

krEditCreateChopper::krEditCreateChopper(const krEditCreateChopper& source) : krEditWorldNode(source)
{
    // After the base copy, the trigger part is assigned again from source, followed by created and
    // spawn only, so any other member of the runtime node keeps its constructed value.
    krTrigger::operator=(source);
    created = source.created;
    spawn = source.spawn;
}

bool krEditCreateChopper::ShowSettings(ui::WindowId /*parent*/)
{
    krCreateChopperDialog dialog;
    dialog.Type = spawn.type.ToUtf8();
    dialog.HP = spawn.hp;
    dialog.MaxHP = spawn.maxHp;
    dialog.Ammo1 = spawn.ammo[0];
    dialog.Ammo2 = spawn.ammo[1];
    dialog.Ammo3 = spawn.ammo[2];
    // Ammo1 to Ammo3 map to ammo[0] to ammo[2] in both directions; the type crosses as UTF-8 text.
    return RunSettings(dialog,
                       [&]
                       {
                           spawn.type = krString::FromUtf8(dialog.Type.c_str());
                           spawn.hp = dialog.HP;
                           spawn.maxHp = dialog.MaxHP;
                           spawn.ammo = {dialog.Ammo1, dialog.Ammo2, dialog.Ammo3};
                       });
}

void krEditCreateChopper::RefreshTexts()
{
    textLines.SetLine(0, spawn.type);
}

void krEditCreateChopper::OnSendOrientation(const krTriggerSendOrientationData& pose)
{
    spawn.position = pose.position;
    spawn.orientation = pose.orientation;
}
