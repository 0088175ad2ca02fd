#pragma once
// The lighting tool window (311): a modeless window over one lighting-settings
// node that takes every change into the node at once and applies it to the
// running game's renderer. Enter and Escape do nothing; "Close" takes and
// ends it. The node lists its open windows and ends them when it goes, so no
// window edits a freed node. Deletes itself when its window goes.
#include "editor/world/krToolWindows.h"

#include <cstdint>

class krEditLightingSettings;

class krLightingSettingsDialog : public krToolWindow
{
public:
    static constexpr int32_t kResource = 311;

    // A new window over the node, shown and listed by the node; null when
    // the window could not be made.
    static krLightingSettingsDialog* Open(krEditLightingSettings& settings);

    // Ends the window without taking (the node is going).
    void EndWithoutTake();
    static int32_t OpenPickers();

protected:
    explicit krLightingSettingsDialog(krEditLightingSettings& settings);
    ~krLightingSettingsDialog() override;

    void DoDataExchange(ui::DataExchange& exchange) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnDestroy() override;

private:
    // Out of the node's list; the window edits no node from then on.
    void Unlist();
    void PickColor(int32_t button);

    krEditLightingSettings* settings_;
};
