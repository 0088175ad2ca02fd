#pragma once
// The display options: the video device (shown, never chosen), the video
// presets (each a script of settings, "Misc\VideoPreset<name>.cfg") and the
// display mode, which a list chooses and a click applies.
#include "engine/core/config/krProperty.h"
#include "game/menus/krConfigFunc.h"

// Re-creates the renderer at the size of the mode text ("desktop", "window"
// or "<w>x<h>[@<rate>]"; empty reads as "desktop") when the engine has a video
// device, and restarts the frame timer whether or not.
void ApplyVideoModeText(const krString& mode);
// "VideoMode", or "desktop" while it is missing or empty; once the window and
// the video device exist.
void ApplyVideoMode();
// True while ApplyVideoModeText re-creates the renderer; a nested call does
// nothing.
bool IsRecreatingRenderer();
// A windowed client size: made and stored in "VideoMode" as "<w>x<h>@32".
void ApplyWindowSize(int32_t width, int32_t height);

class krVideoDevice : public krConfigFunc
{
    KR_CLASS(krVideoDevice, krConfigFunc)
public:
    static void DeclareMessages(krMessageDeclarer<krVideoDevice>& messages)
    {
        messages.Handle<krMenuEnabled, &krVideoDevice::OnMenuEnabled>();
        messages.Handle<krMenuItemUpdateItems, &krVideoDevice::OnMenuItemUpdateItems>();
        messages.Handle<krMenuItemSelectionChanged, &krVideoDevice::OnMenuItemSelectionChanged>();
    }
    // The device is not a choice: the variable stays as it is.
    void OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record) override;
    // Every entry is disabled.
    virtual void OnMenuEnabled(krMenuEnabledData& record);
    virtual void OnMenuItemUpdateItems(const krMenuItemUpdateItemsData& record);
};

class krVideoPreset : public krConfigFunc
{
    KR_CLASS(krVideoPreset, krConfigFunc)
public:
    static void DeclareMessages(krMessageDeclarer<krVideoPreset>& messages)
    {
        messages.Handle<krMenuItemInitSelection, &krVideoPreset::OnMenuItemInitSelection>();
        messages.Handle<krMenuEnabled, &krVideoPreset::OnMenuEnabled>();
        messages.Handle<krMenuItemSelectionChanged, &krVideoPreset::OnMenuItemSelectionChanged>();
    }
    // Runs the chosen preset's settings, then stores the choice.
    void OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record) override;
    // The custom entry ("-1") cannot be chosen.
    virtual void OnMenuEnabled(krMenuEnabledData& record);
};

class krVideoMode : public krConfigFunc, public krPropertyListener
{
    KR_CLASS(krVideoMode, krConfigFunc)
public:
    static void DeclareMessages(krMessageDeclarer<krVideoMode>& messages)
    {
        messages.Handle<krMenuItemUpdateItems, &krVideoMode::OnMenuItemUpdateItems>();
        messages.Handle<krMenuEnabled, &krVideoMode::OnMenuEnabled>();
        messages.Handle<krMenuItemInitSelection, &krVideoMode::OnMenuItemInitSelection>();
        messages.Handle<krMenuItemSelectionChanged, &krVideoMode::OnMenuItemSelectionChanged>();
        messages.Handle<krMenuClicked, &krVideoMode::OnMenuClicked>();
    }
    // The pending mode, taken from "VideoMode" while there is none.
    void OnMenuItemInitSelection(krMenuItemInitSelectionData& record) override;
    // Keeps the chosen entry as the pending mode; nothing is applied yet.
    void OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record) override;
    // One entry per display mode of the video device.
    virtual void OnMenuItemUpdateItems(const krMenuItemUpdateItemsData& record);
    virtual void OnMenuEnabled(krMenuEnabledData& record);
    // Applies the pending mode and stores it in "VideoMode".
    virtual void OnMenuClicked(krMenuCallData& record);
    // "VideoMode" changed: the new mode is applied.
    bool OnPropertyChanged(const krString& name, const krString& value) override;

    krString pendingMode;
};
