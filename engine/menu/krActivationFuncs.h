#pragma once
// The menu functions that turn a click into the activation (krActivateFunc)
// or deactivation (krDeactivateFunc) of the clicked item itself, through the
// item's own Activate or Deactivate, so its activation functions and sound
// follow as when the pointer comes or goes.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

class krActivateFunc : public krMenuFunction
{
    KR_CLASS(krActivateFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krActivateFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krActivateFunc::OnClicked>();
    }

    virtual void OnClicked(krMenuCallData& record);
};

class krDeactivateFunc : public krMenuFunction
{
    KR_CLASS(krDeactivateFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krDeactivateFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krDeactivateFunc::OnClicked>();
    }

    virtual void OnClicked(krMenuCallData& record);
};
