#pragma once
// The helicopter creation node as the mission editor shows it: the run-time
// node itself, carrying the run-time kind's class id (so missions saved from
// the editor name "krCreateChopper"), with one text line showing the
// helicopter type, its fill colours, its normal links as the graph's arrows,
// its pose taken from the editor's camera and its values edited in the
// "Create Chopper" dialog.
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krCreateChopper.h"

class krEditCreateChopper : public krEditWorldNode<krCreateChopper>
{
    KR_EDIT_TRIGGER(krEditCreateChopper, krCreateChopper)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCreateChopper>& messages);

    krEditCreateChopper();
    // The node's parameters and links; not the helicopter a pre-cache loaded.
    krEditCreateChopper(const krEditCreateChopper& source);

    // The dialog; on OK its values, the text line and the colours are set.
    bool ShowSettings(ui::WindowId parent) override;

private:
    // The type as the line.
    void RefreshTexts() override;
    // The first 32 bytes: position, then orientation.
    void OnSendOrientation(const krTriggerSendOrientationData& pose);
};
