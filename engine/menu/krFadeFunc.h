#pragma once
// The menu function that changes the colour an item is drawn with, the
// sliding function's model on colours: the item's colour question is answered
// from the named fade reference (krFadeReferences.h), which the item's update
// makes (at "Color0") and moves each frame with the link's interpolator
// (krMenuInterpolation.h), and which the links on activation, deactivation and
// clicks, and scripts, send index commands to. Colours are text of up to four
// numbers read onto white. Main thread only.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

class krFadeFunc : public krMenuFunction
{
    KR_CLASS(krFadeFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krFadeFunc>& messages)
    {
        messages.Handle<krMenuActivate, &krFadeFunc::OnActivate>();
        messages.Handle<krMenuDeactivate, &krFadeFunc::OnDeactivate>();
        messages.Handle<krMenuClicked, &krFadeFunc::OnClicked>();
        messages.Handle<krMenuColor, &krFadeFunc::GetColor>();
        messages.Handle<krGameMenuUpdate, &krFadeFunc::Update>();
    }

    krFadeFunc() = default;

    virtual void OnActivate(krMenuCallData& record) { RunCommand(record.properties); }
    virtual void OnDeactivate(krMenuCallData& record) { RunCommand(record.properties); }
    virtual void OnClicked(krMenuCallData& record) { RunCommand(record.properties); }
    // The reference's colour when it holds one; never makes a reference.
    virtual void GetColor(krMenuColorData& record);
    // Moves the name's reference, made now when missing.
    virtual void Update(krGameMenuUpdateData& record);

    static void RunCommand(const krPropertyTable& properties);
};
