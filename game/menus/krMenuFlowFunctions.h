#pragma once
// The menu functions of the menus' flow: a multi-list's shared selection, the
// replay started from the pause menu, continue, show-menu and exit buttons, the
// signal that only pushes its link, and two colour effects.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuLinkFuncs.h"
#include "engine/runtime/krEngineHooks.h"

// One selection shared by every item of the class: items compare their
// "Index" attribute or internal name with the entry that is current.
class krMultiListSelectFunc : public krMessageReceiver
{
    KR_CLASS(krMultiListSelectFunc, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krMultiListSelectFunc>& messages)
    {
        messages.Handle<krMenuItemInitSelection, &krMultiListSelectFunc::OnMenuItemInitSelection>();
        messages.Handle<krMenuItemSelectionChanged, &krMultiListSelectFunc::OnMenuItemSelectionChanged>();
        messages.Handle<krMenuColor, &krMultiListSelectFunc::OnMenuColor>();
        messages.Handle<krMenuEnabled, &krMultiListSelectFunc::OnMenuEnabled>();
        messages.Handle<krMenuClicked, &krMultiListSelectFunc::OnMenuClicked>();
        messages.Handle<krMenuActivate, &krMultiListSelectFunc::OnMenuActivate>();
        messages.Handle<krMenuDeactivate, &krMultiListSelectFunc::OnMenuActivate>();
    }
    krMultiListSelectFunc() = default;
    krMultiListSelectFunc(const krMultiListSelectFunc&) = delete;
    krMultiListSelectFunc& operator=(const krMultiListSelectFunc&) = delete;

    virtual void OnMenuItemInitSelection(krMenuItemInitSelectionData& record);
    virtual void OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record);
    virtual void OnMenuColor(krMenuColorData& record);
    virtual void OnMenuEnabled(krMenuEnabledData& record);
    virtual void OnMenuClicked(krMenuCallData& record);
    // Activation and deactivation both make the payload's item current.
    virtual void OnMenuActivate(const krMenuCallData& record);

    // The current entry; gone when its menu went.
    static krGameMenuItem* CurrentEntry();
    static void SetCurrentEntry(krGameMenuItem* entry);
};

// A click (or activation) while a replay is being recorded has the next frame
// finish the recording and play it back.
class krStartReplay : public krMessageReceiver, public krFrameListener
{
    KR_CLASS(krStartReplay, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krStartReplay>& messages)
    {
        messages.Handle<krMenuActivate, &krStartReplay::OnMenuActivate>();
        messages.Handle<krMenuClicked, &krStartReplay::OnMenuActivate>();
    }
    krStartReplay() = default;
    krStartReplay(const krStartReplay&) = delete;
    krStartReplay& operator=(const krStartReplay&) = delete;

    virtual void OnMenuActivate(const krMenuCallData& record);
    // The engine's per-frame hook.
    void OnFrame(float dt) override { StartPendingReplay(dt); }
    void StartPendingReplay(float dt);

    bool replayPending = false;
};

// The single-message functions whose click, enabled or colour answer is their
// whole job.
class krMovieFunc : public krMessageReceiver
{
    KR_CLASS(krMovieFunc, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krMovieFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krMovieFunc::OnMenuClicked>();
    }
    // Does nothing.
    virtual void OnMenuClicked(krMenuCallData& record);
};

class krContinueFunc : public krMessageReceiver
{
    KR_CLASS(krContinueFunc, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krContinueFunc>& messages)
    {
        messages.Handle<krMenuEnabled, &krContinueFunc::OnMenuEnabled>();
        messages.Handle<krMenuClicked, &krContinueFunc::OnMenuClicked>();
        messages.Handle<krMenuColor, &krContinueFunc::OnMenuColor>();
    }
    virtual void OnMenuEnabled(krMenuEnabledData& record);
    virtual void OnMenuClicked(krMenuCallData& record);
    virtual void OnMenuColor(krMenuColorData& record);
};

class krShowMenu : public krMessageReceiver
{
    KR_CLASS(krShowMenu, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krShowMenu>& messages)
    {
        messages.Handle<krMenuClicked, &krShowMenu::OnMenuClicked>();
    }
    virtual void OnMenuClicked(krMenuCallData& record);
};

class krExitFunc : public krMessageReceiver
{
    KR_CLASS(krExitFunc, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krExitFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krExitFunc::OnMenuClicked>();
    }
    // Ends the main loop.
    virtual void OnMenuClicked(krMenuCallData& record);
};

// Pushes its link when its item becomes active and when it stops being
// active; clicks do nothing.
class krSignalFunc : public krPushLinkFunc
{
    KR_CLASS(krSignalFunc, krPushLinkFunc)
public:
    static void DeclareMessages(krMessageDeclarer<krSignalFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krSignalFunc::OnMenuClicked>();
    }
    void OnMenuClicked(krMenuCallData& record) override;
};

class krPulseEffect : public krMessageReceiver
{
    KR_CLASS(krPulseEffect, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krPulseEffect>& messages)
    {
        messages.Handle<krMenuColor, &krPulseEffect::OnMenuColor>();
    }
    virtual void OnMenuColor(krMenuColorData& record);
};

// The pointer's colour: the item's "ActiveColor".
class krWiiRemoteCursor : public krMessageReceiver
{
    KR_CLASS(krWiiRemoteCursor, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krWiiRemoteCursor>& messages)
    {
        messages.Handle<krMenuColor, &krWiiRemoteCursor::OnMenuColor>();
    }
    virtual void OnMenuColor(krMenuColorData& record);
};
