#pragma once
// The frame of the world kinds' nodes (entities, sound, HUD, traffic,
// environment, rush): a krEditTrigger whose body shows a fixed number of text
// lines built from the trigger's fields, in the world kinds' blue. The lines
// and both colours are set again, the selected colour first, after the
// constructor, after every Read and after every accepted settings dialog; a
// copy keeps the node base's default look until then.
//
// A kind's constructor registers its further link storages and ends with
// Refresh; its copy needs no registration of its own, since the node base's
// copy reaches the copy's own lists. Run-time state of the kind that no copy
// may share (handles, owned entities, caches) is reset in its OnCopied.
#include "editor/krEditTrigger.h"
#include "game/missions/krTrigger.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>

inline constexpr krColorRef kWorldFillColor = krRGB(155, 155, 255);
inline constexpr krColorRef kWorldSelectedFillColor = krRGB(0, 155, 255);

// A flag byte as its check box shows it, and a check state as the byte it
// stores: exactly 0 or 1 either way.
constexpr int32_t CheckOf(uint8_t flag)
{
    return flag != 0 ? 1 : 0;
}
constexpr uint8_t FlagOf(int32_t check)
{
    return check != 0 ? 1 : 0;
}
// The format with "True" or "False" for the flag.
krString FlagLine(const char16_t* format, uint8_t flag);

// The receiver of a node's trigger; null for no node or a node without one.
krMessageReceiver* TriggerOf(const krEditNode* node);

// Whether a single-slot kind of the node holds a link already: a node keeps
// one link of such a kind.
bool HoldsSlotLink(krEditNode& node, int32_t kind);

template <class Kind> class krEditWorldNode : public krEditTrigger<Kind>
{
public:
    // Registered, and a kind kept in one slot only while that slot is empty.
    bool SupportsLinkKind(int32_t kind) const override
    {
        return krEditNode::SupportsLinkKind(kind) &&
               !HoldsSlotLink(const_cast<krEditWorldNode&>(*this), kind);
    }

    // The kind's record, then the lines and the colours.
    void Read(krSerializeLoad& reader) override
    {
        Kind::Read(reader);
        Refresh();
    }

protected:
    // The lines (empty until Refresh), and the trigger's links as the normal links.
    explicit krEditWorldNode(int32_t lineCount)
    {
        this->textLines.SetCount(lineCount);
        this->AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
    }
    krEditWorldNode(const krEditWorldNode& source) = default;

    // The lines from the trigger's fields; none in a kind whose lines stay empty.
    virtual void RefreshTexts() {}

    void Refresh()
    {
        RefreshTexts();
        this->SetSelectedFillColor(kWorldSelectedFillColor);
        this->SetFillColor(kWorldFillColor);
    }

    // The modal settings flow: the dialog as the kind filled it, run without a
    // parent; on OK the kind takes its values, then the lines and colours.
    // Anything else changes nothing and answers false.
    template <class Dialog, class Take> bool RunSettings(Dialog& dialog, Take take)
    {
        if (dialog.DoModal() != ui::kIdOk) return false;
        take();
        Refresh();
        return true;
    }
};
