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
    // The node's parameters and links; not the helicopter a pre-cache loaded.
    krEditCreateChopper(const krEditCreateChopper& source);

    // The box lives in the trigger's editor rectangle, saved with the mission.
    ui::Rect GetRect() const override;
    void SetRect(const ui::Rect& rect) override;
    krMessageReceiver* GetTrigger() override { return this; }
    bool CanLinkTo(krEditNode& target, int32_t kind) override;
    bool CanLinkFrom(krEditNode& source, int32_t kind) override;
    // The dialog; on OK its values, the text line and the colours are set.
    bool ShowSettings(ui::WindowId parent) override;

private:
    void ShowColours();
    // The first 32 bytes: position, then orientation.
    void OnSendOrientation(krTriggerSendOrientationData* pose);
    void OnSerializeLoad(krSerializeLoad* reader);
    void OnGetNode(krEditNode** node);
};
