#include "editor/krEditCreateChopper.h"

#include "editor/krCreateChopperDialogStandIn.h"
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
    AddLinkStorage(&links, 0);
}

void krEditCreateChopper::OnSettings()
{
    krCreateChopperDialog dialog({spawn.type, spawn.hp, spawn.maxHp, spawn.ammo});
    if (dialog.DoModal() != kDialogOk) return;
    spawn.type = dialog.values.type;
    spawn.hp = dialog.values.hitPoints;
    spawn.maxHp = dialog.values.maxHitPoints;
    spawn.ammo = dialog.values.ammunition;
    textLines.SetLine(0, spawn.type);
    ShowColours();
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

void krEditCreateChopper::OnGetNode(krEditTriggerNode** node)
{
    *node = this;
}
