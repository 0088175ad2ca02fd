#pragma once
// The volume node, in the logic kinds' orange: it shows its radius and whether
// it destroys itself, takes its position from the editor's camera, and sorts
// its normal links by the kind of node they end at: enter events into its
// enter list, leave events into its leave list, nothing else. Subject and
// target links go to their lists whatever they end at; it has no alternate
// links. The dialog carries the volume type and the position's fourth
// component through unchanged.
#include "editor/krEditTrigger.h"
#include "game/missions/logic/krVolumeTrigger.h"

class krEditVolumeTrigger : public krEditTrigger<krVolumeTrigger>
{
    KR_EDIT_TRIGGER(krEditVolumeTrigger, krVolumeTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEditVolumeTrigger>& messages);

    krEditVolumeTrigger();
    // The values and the four lists; not the debug sphere or the detectors.
    krEditVolumeTrigger(const krEditVolumeTrigger& source);

    bool SupportsLinkKind(int32_t kind) const override;
    void AddLink(krEditNode& target, int32_t kind) override;
    void RemoveLink(krEditNode& target, int32_t kind) override;
    bool CanLinkTo(krEditNode& target, int32_t kind) override;
    bool ShowSettings(ui::WindowId parent) override;
    void Read(krSerializeLoad& reader) override;
    void UpdateTexts();

    // The first four values of the camera's pose: its position; a pose with a
    // value that is no finite number is ignored.
    void SetPositionFromMessage(const krTriggerSendOrientationData& pose);

private:
    // The list a link of that kind to that trigger belongs in; null for none.
    std::vector<int32_t>* ListFor(const krMessageReceiver& target, int32_t kind);
};
