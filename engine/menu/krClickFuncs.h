#pragma once
// Menu functions that click other items: krPanelClick passes a panel's click
// to each of its enabled children; krAutoClick, an Update function, clicks its
// item in every update in which the function named by "Enabled" answers
// enabled ("Not" 1 inverts it; no such function: always), first through the
// function named by "Clicked" and then the item itself.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

class krPanelClick : public krMenuFunction
{
    KR_CLASS(krPanelClick, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krPanelClick>& messages)
    {
        messages.Handle<krMenuClicked, &krPanelClick::OnClicked>();
    }
    // Items that are no panel (dialogs are) have no children to click.
    virtual void OnClicked(krMenuCallData& record);
};

class krAutoClick : public krMenuFunction
{
    KR_CLASS(krAutoClick, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krAutoClick>& messages)
    {
        messages.Handle<krGameMenuUpdate, &krAutoClick::Update>();
    }
    virtual void Update(krGameMenuUpdateData& record);
};
