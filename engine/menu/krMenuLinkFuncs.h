#pragma once
// The menu functions that open and close menus on a menu's stack: the stack of
// the message (the item's menu) or, with "ForceMenu" set, the global menu's.
// A stack no live menu holds, or a forced one without a global menu, gets a
// console line and nothing else.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

// Opens the menu "Link" names, with its fades ("FadeStart", "FadeEnd",
// "FadeSpeed") and past the menu-file cache when "NoCache" is set. An item
// becoming active or inactive pushes onto its own stack; a click onto the
// global stack when "ForceMenu" is set.
class krPushLinkFunc : public krMenuFunction
{
    KR_CLASS(krPushLinkFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krPushLinkFunc>& messages)
    {
        messages.Handle<krMenuItemInit, &krPushLinkFunc::OnMenuItemInit>();
        messages.Handle<krMenuClicked, &krPushLinkFunc::OnMenuClicked>();
        messages.Handle<krMenuActivate, &krPushLinkFunc::OnMenuActivate>();
        messages.Handle<krMenuDeactivate, &krPushLinkFunc::OnMenuActivate>();
    }

    virtual void OnMenuItemInit(const krMenuItemInitData& record);
    virtual void OnMenuActivate(const krMenuCallData& record);
    virtual void OnMenuClicked(krMenuCallData& record);

    // Opens the linked menu on the stack's menu; the popup waiting for it
    // follows with the defaults.
    static void PushLink(const krPropertyTable& properties, krMenuElementStack* stack);
    // The same for the menu file named, with the fades and cache choice the
    // properties give.
    static void PushMenuLink(const krString& link, const krPropertyTable& properties,
                             krMenuElementStack* stack);
};

// Closes the top of the stack (PopMenuTop).
class krPopLinkFunc : public krMenuFunction
{
    KR_CLASS(krPopLinkFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krPopLinkFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krPopLinkFunc::Pop>();
        messages.Handle<krMenuActivate, &krPopLinkFunc::Pop>();
        messages.Handle<krMenuDeactivate, &krPopLinkFunc::Pop>();
    }
    virtual void Pop(const krMenuCallData& record);
};

// Takes the dialogs of the menu files "Name" begins off the message's stack.
class krSelectPopLinkFunc : public krMenuFunction
{
    KR_CLASS(krSelectPopLinkFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krSelectPopLinkFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krSelectPopLinkFunc::PopByName>();
        messages.Handle<krMenuActivate, &krSelectPopLinkFunc::PopByName>();
        messages.Handle<krMenuDeactivate, &krSelectPopLinkFunc::PopByName>();
    }
    virtual void PopByName(const krMenuCallData& record);
};

// Exchanges the entries at "CurIndex" and "ToIndex" (the top two by default).
class krStackSwapFunc : public krMenuFunction
{
    KR_CLASS(krStackSwapFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krStackSwapFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krStackSwapFunc::Swap>();
        messages.Handle<krMenuActivate, &krStackSwapFunc::Swap>();
        messages.Handle<krMenuDeactivate, &krStackSwapFunc::Swap>();
    }
    virtual void Swap(const krMenuCallData& record);
};

// Empties the stack without a message.
class krClearStackFunc : public krMenuFunction
{
    KR_CLASS(krClearStackFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krClearStackFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krClearStackFunc::Clear>();
        messages.Handle<krMenuActivate, &krClearStackFunc::Clear>();
        messages.Handle<krMenuDeactivate, &krClearStackFunc::Clear>();
    }
    virtual void Clear(const krMenuCallData& record);
};
