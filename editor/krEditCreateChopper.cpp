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
    textLines.SetLine(0, spawn.name);
    ShowColours();
    AddLinkStorage(&links, 0);
}

void krEditCreateChopper::OnSettings()
{
    krCreateChopperDialog dialog({spawn.name, spawn.hitPoints, spawn.maxHitPoints, spawn.ammunition});
    if (dialog.DoModal() != kDialogOk) return;
    spawn.name = dialog.values.type;
    spawn.hitPoints = dialog.values.hitPoints;
    spawn.maxHitPoints = dialog.values.maxHitPoints;
    spawn.ammunition = dialog.values.ammunition;
    textLines.SetLine(0, spawn.name);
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
