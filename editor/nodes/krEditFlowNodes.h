#pragma once
// The five flow kinds without parameters: relay (dummy), delayed relay, and
// the nodes that enable, disable or reset what they link to. Each shows its
// title over one empty line, has no settings, and keeps only its rectangle and
// its normal links. The relays use the logic kinds' orange, need their
// targets' consent to link and take their colours again when read; the other
// three use the actions' blue and link to anything.
#include "editor/krEditTrigger.h"
#include "game/missions/logic/krDelayTrigger.h"
#include "game/missions/logic/krDisableTrigger.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krEnableTrigger.h"
#include "game/missions/logic/krResetTrigger.h"

#include <string_view>

struct krFlowNodeLook
{
    std::string_view runtimeName;
    const char16_t* editorName;
    const char16_t* title;
    krColorRef selectedFill;
    krColorRef fill;
    bool unconditionalLinks;
    bool recolourWhenRead;
};

template <class Kind> struct krFlowNodeKind;

template <class Kind> class krEditFlowNode : public krEditTrigger<Kind>
{
    static constexpr const krFlowNodeLook& kLook = krFlowNodeKind<Kind>::look;
    KR_CLASS_AS(krEditFlowNode, Kind, kLook.runtimeName, kLook.editorName)
public:
    static void DeclareMessages(krMessageDeclarer<krEditFlowNode>& messages)
    {
        krEditTrigger<Kind>::DeclareNodeMessages(messages);
    }

    krEditFlowNode()
    {
        this->title = krString(kLook.title);
        this->textLines.SetCount(1);
        Recolour();
        this->unconditionalLinks = kLook.unconditionalLinks;
        this->AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
    }
    krEditFlowNode(const krEditFlowNode& source) = default;

    void Read(krSerializeLoad& reader) override
    {
        Kind::Read(reader);
        if (kLook.recolourWhenRead) Recolour();
    }

private:
    void Recolour()
    {
        this->SetSelectedFillColor(kLook.selectedFill);
        this->SetFillColor(kLook.fill);
    }
};

// The relays: the logic kinds' orange, links with consent, colours again when read.
constexpr krFlowNodeLook RelayLook(std::string_view runtimeName, const char16_t* editorName,
                                   const char16_t* title)
{
    return {runtimeName, editorName, title, krRGB(255, 155, 0), krRGB(255, 155, 155), false, true};
}
// The nodes that act on what they link to: the actions' blue, links to anything.
constexpr krFlowNodeLook ActionLook(std::string_view runtimeName, const char16_t* editorName,
                                    const char16_t* title)
{
    return {runtimeName, editorName, title, krRGB(0, 155, 255), krRGB(155, 155, 255), true, false};
}

template <> struct krFlowNodeKind<krDummyTrigger>
{
    static constexpr krFlowNodeLook look =
        RelayLook("krDummyTrigger", u"krEditDummyTrigger", u"Dummy Trigger");
};
template <> struct krFlowNodeKind<krDelayTrigger>
{
    static constexpr krFlowNodeLook look =
        RelayLook("krDelayTrigger", u"krEditDelayTrigger", u"Delay Trigger");
};
template <> struct krFlowNodeKind<krEnableTrigger>
{
    static constexpr krFlowNodeLook look =
        ActionLook("krEnableTrigger", u"krEditEnableTrigger", u"Enable Trigger");
};
template <> struct krFlowNodeKind<krDisableTrigger>
{
    static constexpr krFlowNodeLook look =
        ActionLook("krDisableTrigger", u"krEditDisableTrigger", u"Disable Trigger");
};
template <> struct krFlowNodeKind<krResetTrigger>
{
    static constexpr krFlowNodeLook look =
        ActionLook("krResetTrigger", u"krEditResetTrigger", u"Reset Trigger");
};

using krEditDummyTrigger = krEditFlowNode<krDummyTrigger>;
using krEditDelayTrigger = krEditFlowNode<krDelayTrigger>;
using krEditEnableTrigger = krEditFlowNode<krEnableTrigger>;
using krEditDisableTrigger = krEditFlowNode<krDisableTrigger>;
using krEditResetTrigger = krEditFlowNode<krResetTrigger>;
