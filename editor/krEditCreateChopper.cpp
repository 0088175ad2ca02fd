/*
 * Edits a helicopter creation node. The dialog is filled from the node's spawn values, and only on
 * OK are they copied back and the text line redrawn. The constructor and loading also refresh the
 * text, so the box always shows the stored type.
 */
#include "editor/krEditCreateChopper.h"

#include "editor/dialogs/krCreateChopperDialog.h"
#include "game/missions/krSerializeLoad.h"

void krEditCreateChopper::DeclareMessages(krMessageDeclarer<krEditCreateChopper>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditCreateChopper::OnSendOrientation>();
    DeclareNodeMessages(messages);
}

krEditCreateChopper::krEditCreateChopper()
{
    textLines.SetCount(1);
    UpdateTexts();
    AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
}

krEditCreateChopper::krEditCreateChopper(const krEditCreateChopper& source) : krEditTrigger(source)
{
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
    // Any close but OK returns here and leaves spawn untouched.
    if (dialog.DoModal() != ui::kIdOk) return false;
    spawn.type = krString::FromUtf8(dialog.Type.c_str());
    spawn.hp = dialog.HP;
    spawn.maxHp = dialog.MaxHP;
    spawn.ammo = {dialog.Ammo1, dialog.Ammo2, dialog.Ammo3};
    UpdateTexts();
    return true;
}

void krEditCreateChopper::Read(krSerializeLoad& reader)
{
    krCreateChopper::Read(reader);
    UpdateTexts();
}

void krEditCreateChopper::UpdateTexts()
{
    textLines.SetLine(0, spawn.type);
    SetFillColor(krRGB(155, 155, 255));
    SetSelectedFillColor(krRGB(0, 155, 255));
}

// Stores the camera pose in the spawn values. Nothing is redrawn, since the text line shows only
// the type.
void krEditCreateChopper::OnSendOrientation(krTriggerSendOrientationData* pose)
{
    spawn.position = pose->position;
    spawn.orientation = pose->orientation;
}
