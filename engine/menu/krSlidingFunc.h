#pragma once
// The menu function that moves where an item is drawn, never its layout
// position: the item's position question is answered from the named sliding
// reference (krSlidingReferences.h), which the item's update moves each frame
// with the link's interpolator ("Linear", "Lerp" or "Smooth", see
// krMenuInterpolation.h) and which the links on activation, deactivation and
// clicks, and scripts, send index commands to. While the variable
// "Widescreen" is set, "wx0", "wx1" and "wx%d" stand for the x values they
// replace. Main thread only.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

class krSlidingFunc : public krMenuFunction
{
    KR_CLASS(krSlidingFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krSlidingFunc>& messages)
    {
        messages.Handle<krMenuActivate, &krSlidingFunc::OnActivate>();
        messages.Handle<krMenuDeactivate, &krSlidingFunc::OnDeactivate>();
        messages.Handle<krMenuClicked, &krSlidingFunc::OnClicked>();
        messages.Handle<krMenuPos, &krSlidingFunc::OnPos>();
        messages.Handle<krGameMenuUpdate, &krSlidingFunc::Update>();
    }

    krSlidingFunc() = default;

    virtual void OnActivate(krMenuCallData& record) { RunCommand(record.properties); }
    virtual void OnDeactivate(krMenuCallData& record) { RunCommand(record.properties); }
    virtual void OnClicked(krMenuCallData& record) { RunCommand(record.properties); }
    // The reference's position when it holds one; the first question of a name
    // makes its reference at the item's own position.
    virtual void OnPos(krMenuPosData& record);
    // Moves the name's reference, once there is one.
    virtual void Update(krGameMenuUpdateData& record);

    // "ClearReference", "SetIndex", "IncIndex" or "DecIndex" of the link.
    static void RunCommand(const krPropertyTable& properties);
    // What the game asks by name: the reference's index (made when missing),
    // and the removal of a reference (the empty name: all of them).
    static void SetIndexByName(const krString& name, int32_t index);
    static void ClearReferenceByName(const krString& name);
};
