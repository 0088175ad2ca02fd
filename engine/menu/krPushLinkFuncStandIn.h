#pragma once
// Stand-in for the engine's push-link menu function until the engine menu
// functions are built: its four operations, each opening the menu its item's
// "Link" attribute names (the click on the main menu when "ForceMenu" is set,
// which the stand-in's OpenMenu already is), so that game classes can derive
// from it. Delete with krPushLinkFuncStandIn.cpp when the engine menu
// functions land.
#include "engine/core/base/krClass.h"
#include "engine/menu/krMenuFuncMessages.h"

class krPushLinkFunc : public krMessageReceiver
{
    KR_CLASS(krPushLinkFunc, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krPushLinkFunc>& messages)
    {
        messages.Handle<krMenuItemInit, &krPushLinkFunc::OnMenuItemInit>();
        messages.Handle<krMenuClicked, &krPushLinkFunc::OnMenuClicked>();
        messages.Handle<krMenuActivate, &krPushLinkFunc::OnMenuActivate>();
        messages.Handle<krMenuDeactivate, &krPushLinkFunc::OnMenuDeactivate>();
    }
    krPushLinkFunc() = default;
    krPushLinkFunc(const krPushLinkFunc&) = delete;
    krPushLinkFunc& operator=(const krPushLinkFunc&) = delete;

    virtual void OnMenuItemInit(krMenuItemInitData* record);
    virtual void OnMenuDeactivate(krMenuCallData* record);
    virtual void OnMenuActivate(krMenuCallData* record);
    virtual void OnMenuClicked(krMenuCallData* record);
};
