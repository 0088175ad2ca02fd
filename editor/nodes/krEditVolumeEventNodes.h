#pragma once
// The enter, leave and near event nodes, in the actions' blue: each shows
// whether it hands on the volume's target ("Refer target = True") or the
// entity that came or went, and takes normal links only from volume nodes
// (other kinds of link from anything). Their factory gives the title.
#include "editor/krEditTrigger.h"
#include "game/missions/events/krVolumeEventNodes.h"

#include <string_view>

// What the three kinds share.
namespace volume_event_node
{
void UpdateTexts(krEditTriggerNode& node, int32_t referMode);
// The "Enter/Leave Event" dialog over the flag; true (and the flag set) on OK.
bool EditReferMode(int32_t& referMode);
bool AcceptsLinkFrom(krEditNode& source, int32_t kind);
} // namespace volume_event_node

template <class Kind> struct krVolumeEventName;
template <> struct krVolumeEventName<krEnterEvent>
{
    static constexpr std::string_view runtime = "krEnterEvent";
    static constexpr const char16_t* editor = u"krEditEnterEvent";
};
template <> struct krVolumeEventName<krLeaveEvent>
{
    static constexpr std::string_view runtime = "krLeaveEvent";
    static constexpr const char16_t* editor = u"krEditLeaveEvent";
};
template <> struct krVolumeEventName<krNearEvent>
{
    static constexpr std::string_view runtime = "krNearEvent";
    static constexpr const char16_t* editor = u"krEditNearEvent";
};

template <class Kind> class krEditVolumeEvent : public krEditTrigger<Kind>
{
    KR_CLASS_AS(krEditVolumeEvent, Kind, krVolumeEventName<Kind>::runtime, krVolumeEventName<Kind>::editor)
public:
    static void DeclareMessages(krMessageDeclarer<krEditVolumeEvent>& messages)
    {
        krEditTrigger<Kind>::DeclareNodeMessages(messages);
    }

    krEditVolumeEvent()
    {
        this->textLines.SetCount(1);
        UpdateTexts();
        this->AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
    }
    krEditVolumeEvent(const krEditVolumeEvent& source) = default;

    void Read(krSerializeLoad& reader) override
    {
        Kind::Read(reader);
        UpdateTexts();
    }
    bool ShowSettings(ui::WindowId /*parent*/) override
    {
        if (!volume_event_node::EditReferMode(this->referMode)) return false;
        UpdateTexts();
        return true;
    }
    bool CanLinkFrom(krEditNode& source, int32_t kind) override
    {
        return volume_event_node::AcceptsLinkFrom(source, kind);
    }
    void UpdateTexts() { volume_event_node::UpdateTexts(*this, this->referMode); }
};

using krEditEnterEvent = krEditVolumeEvent<krEnterEvent>;
using krEditLeaveEvent = krEditVolumeEvent<krLeaveEvent>;
using krEditNearEvent = krEditVolumeEvent<krNearEvent>;
