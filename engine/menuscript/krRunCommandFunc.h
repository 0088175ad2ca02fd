#pragma once
// The menu function that runs its "Command" as it stands, when its item is
// clicked, activated or deactivated: no name is filled in ("%" is an ordinary
// character) and what the line returns is dropped.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

class krRunCommandFunc : public krMenuFunction
{
    KR_CLASS(krRunCommandFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krRunCommandFunc>& messages)
    {
        messages.Handle<krMenuActivate, &krRunCommandFunc::OnActivate>();
        messages.Handle<krMenuDeactivate, &krRunCommandFunc::OnDeactivate>();
        messages.Handle<krMenuClicked, &krRunCommandFunc::OnClicked>();
    }

    virtual void OnClicked(krMenuCallData& record) { RunCommand(record); }
    virtual void OnDeactivate(krMenuCallData& record) { RunCommand(record); }
    virtual void OnActivate(krMenuCallData& record) { RunCommand(record); }

private:
    static void RunCommand(const krMenuCallData& record);
};
