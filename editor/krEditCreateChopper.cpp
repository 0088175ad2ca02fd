#include "editor/krEditCreateChopper.h"

#include "editor/dialogs/krCreateChopperDialog.h"
#include "game/missions/krSerializeLoad.h"

void krEditCreateChopper::DeclareMessages(krMessageDeclarer<krEditCreateChopper>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditCreateChopper::OnSendOrientation>();
    messages.Handle<krSerializeLoad, &krEditCreateChopper::OnSerializeLoad>();
    messages.Handle<krGetNodeMessage, &krEditCreateChopper::OnGetNode>();
}

krEditCreateChopper::krEditCreateChopper()
{
    textLines.SetCount(1);
    textLines.SetLine(0, spawn.type);
    ShowColours();
    AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
}

krEditCreateChopper::krEditCreateChopper(const krEditCreateChopper& source)
    : krCreateChopper(), krEditTriggerNode(source)
{
    krTrigger::operator=(source);
    created = source.created;
    spawn = source.spawn;
}

ui::Rect krEditCreateChopper::GetRect() const
{
    return {editorRect[0], editorRect[1], editorRect[2], editorRect[3]};
}

void krEditCreateChopper::SetRect(const ui::Rect& rect)
{
    editorRect[0] = rect.left;
    editorRect[1] = rect.top;
    editorRect[2] = rect.right;
    editorRect[3] = rect.bottom;
}

bool krEditCreateChopper::CanLinkTo(krEditNode& /*target*/, int32_t /*kind*/)
{
    return true;
}

bool krEditCreateChopper::CanLinkFrom(krEditNode& /*source*/, int32_t /*kind*/)
{
    return true;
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
    if (dialog.DoModal() != ui::kIdOk) return false;
    spawn.type = krString::FromUtf8(dialog.Type.c_str());
    spawn.hp = dialog.HP;
    spawn.maxHp = dialog.MaxHP;
    spawn.ammo = {dialog.Ammo1, dialog.Ammo2, dialog.Ammo3};
    textLines.SetLine(0, spawn.type);
    ShowColours();
    return true;
}

void krEditCreateChopper::ShowColours()
{
    SetFillColor(krRGB(155, 155, 255));
    SetSelectedFillColor(krRGB(0, 155, 255));
}

void krEditCreateChopper::OnSendOrientation(krTriggerSendOrientationData* pose)
{
    spawn.position = pose->position;
    spawn.orientation = pose->orientation;
}

void krEditCreateChopper::OnSerializeLoad(krSerializeLoad* reader)
{
    krCreateChopper::Read(*reader);
}

void krEditCreateChopper::OnGetNode(krEditNode** node)
{
    *node = this;
}
