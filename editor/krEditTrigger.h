#pragma once
// The node of a runtime trigger kind: one object that is the editor's box
// (first base) and a whole runtime trigger of the kind (second base). The
// mission reader builds it through its factory, the scene owns it through the
// runtime part, and the serialiser saves it as the kind: a saved mission names
// only runtime classes and fields, the box's rectangle among them.
//
// A node class names itself with KR_EDIT_TRIGGER: its own name, the kind's
// id (which it answers IsKindOf for, with all the kind answers for) and its
// message table before the kind's and krTrigger's. Its table declares at
// least DeclareNodeMessages: reading the node's record (Read, which kinds
// override to refresh their texts) and answering krGetNodeMessage. Deleting
// either part deletes the whole node.
#include "editor/krEditTriggerNode.h"
#include "game/missions/krSerializeLoad.h"

#include <type_traits>

#define KR_EDIT_TRIGGER(Name, Kind) KR_CLASS_AS(Name, Kind, #Kind, u"" #Name)

template <class Kind> class krEditTrigger : public krEditTriggerNode, public Kind
{
public:
    // The runtime part's editor rectangle, saved and read with the trigger.
    ui::Rect GetRect() const override
    {
        const int32_t* r = this->editorRect;
        return {r[0], r[1], r[2], r[3]};
    }
    void SetRect(const ui::Rect& rect) override
    {
        int32_t* r = this->editorRect;
        r[0] = rect.left, r[1] = rect.top, r[2] = rect.right, r[3] = rect.bottom;
    }
    krMessageReceiver* GetTrigger() override { return static_cast<Kind*>(this); }

protected:
    krEditTrigger() = default;
    // The node base's copy (the default look, links re-pointed into the copy),
    // the lines sharing their strings, the runtime part member by member with
    // a receiver of its own in no scene.
    krEditTrigger(const krEditTrigger& source) requires std::is_copy_constructible_v<Kind>
        : krEditTriggerNode(source), Kind(source)
    {
    }
    // A kind that holds what no copy may share (a loaded model) starts as new;
    // its node copies the fields.
    krEditTrigger(const krEditTrigger& source) requires(!std::is_copy_constructible_v<Kind>)
        : krEditTriggerNode(source), Kind()
    {
    }

    template <class Self> static void DeclareNodeMessages(krMessageDeclarer<Self>& messages)
    {
        messages.template Handle<krSerializeLoad, &Self::OnSerializeLoad>();
        messages.template Handle<krGetNodeMessage, &Self::OnGetNode>();
    }
    // The kind's Read, or a node's override of it.
    void OnSerializeLoad(krSerializeLoad* reader) { this->Read(*reader); }
    void OnGetNode(krEditNode** node) { *node = this; }
};
