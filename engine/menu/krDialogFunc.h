#pragma once
// The menu function that says on the console when its item becomes active
// ("Activate") and stops being active ("Deactivate").
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

class krDialogFunc : public krMenuFunction
{
    KR_CLASS(krDialogFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krDialogFunc>& messages)
    {
        messages.Handle<krMenuActivate, &krDialogFunc::OnActivate>();
        messages.Handle<krMenuDeactivate, &krDialogFunc::OnDeactivate>();
    }

    virtual void OnActivate(krMenuCallData& record);
    virtual void OnDeactivate(krMenuCallData& record);
};
