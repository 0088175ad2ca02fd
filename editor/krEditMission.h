#pragma once
// The mission root: the node the game starts a mission from, a start trigger
// in the editor. Dark red, 120 by 60 whatever the fonts, no lines; it links
// normally to any node but another root, and its settings are the start
// trigger's level, loading and rush values and the multiplayer teams. Its
// factory is the document's own; the palette has no tool for it.
#include "editor/krEditNodeFactory.h"
#include "editor/krEditTrigger.h"
#include "game/missions/logic/krStartTrigger.h"

class krMissionDialog;

class krEditMission : public krEditTrigger<krStartTrigger>
{
    KR_EDIT_TRIGGER(krEditMission, krStartTrigger)
public:
    static constexpr int32_t kRootRole = 4;

    static void DeclareMessages(krMessageDeclarer<krEditMission>& messages) { DeclareNodeMessages(messages); }

    krEditMission();
    krEditMission(const krEditMission& source) = default;

    ui::Size GetSize() const override { return {120, 60}; }
    // Normal links, to nodes that are not roots.
    bool CanLinkTo(krEditNode& target, int32_t kind) override;
    bool ShowSettings(ui::WindowId parent) override;
    // The start trigger's fields alone: there is nothing to refresh.
    void Read(krSerializeLoad& reader) override { krStartTrigger::Read(reader); }

    // The values into the dialog, and back from it after OK.
    void ToDialog(krMissionDialog& dialog) const;
    void FromDialog(const krMissionDialog& dialog);
};

// The document's root factory, made for every open; it has no name.
using krEditMissionFactory = krEditNodeFactoryOf<krEditMission>;
