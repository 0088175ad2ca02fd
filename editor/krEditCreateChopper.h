#pragma once
// The helicopter creation node as the mission editor shows it: the run-time
// node itself, carrying the run-time kind's class id (so missions saved from
// the editor name "krCreateChopper"), with one text line showing the
// helicopter type, its fill colours, its normal links as the graph's arrows,
// its pose taken from the editor's camera and its values edited in the
// "Create Chopper" dialog.
#include "editor/krEditTriggerNodeStandIn.h"
#include "game/missions/actions/krCreateChopper.h"

class krEditCreateChopper : public krCreateChopper, public krEditTriggerNode
{
    // Named as the editor's node, identified as the run-time kind.
    KR_CLASS_AS(krEditCreateChopper, krCreateChopper, "krCreateChopper", u"krEditCreateChopper")
public:
    static void DeclareMessages(krMessageDeclarer<krEditCreateChopper>& messages);

    krEditCreateChopper();

protected:
    // The dialog; on OK its values, the text line and the colours are set.
    void OnSettings() override;

private:
    void ShowColours();
    // The first 32 bytes: position, then orientation.
    void OnSendOrientation(krTriggerSendOrientationData* pose);
    void OnSerializeLoad(krSerializeLoad* reader);
    void OnGetNode(krEditTriggerNode** node);
};
