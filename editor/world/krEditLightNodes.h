#pragma once
// The world nodes that light a level, as the mission editor shows them: each
// the run-time node itself (missions saved from the editor name the run-time
// kind), in the world kinds' blue, its normal links the graph's arrows.
//
// The fast light and the lighting settings are edited in live tool windows
// rather than modal dialogs. A fast light is in at most one light window at a
// time; every change reaches the running game's lights that carry its stamp.
// A lighting-settings node may have several lighting windows open; when the
// node goes they go with it. A copy of either starts with no window (and the
// light's copy with a stamp of its own). The sky node has a modal dialog.
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krCreateFastLight.h"
#include "game/missions/actions/krLightingSettings.h"
#include "game/missions/actions/krLoadSky.h"
#include "game/missions/krTriggerMessages.h"

#include <vector>

class krFastLightDialog;
class krLightingSettingsDialog;
class krNewLighting;

// The running game's deferred renderer; null without a game world or one.
krNewLighting* RunningGameRenderer();

class krEditFastLight : public krEditWorldNode<krCreateFastLight>
{
    KR_EDIT_TRIGGER(krEditFastLight, krCreateFastLight)
public:
    static void DeclareMessages(krMessageDeclarer<krEditFastLight>& messages);

    krEditFastLight();
    krEditFastLight(const krEditFastLight& source);
    // Leaves its window; a window left empty ends.
    ~krEditFastLight() override;

    // One light window for every free fast light of the list; the list emptied.
    bool OpenSettings(ui::WindowId parent, std::vector<krEditNode*>& nodes) override;
    void OnCopied() override;

    void RefreshColors() { Refresh(); }
    // The node's light into every light of the running game's renderer that
    // carries its stamp (the kind first when it differs).
    void UpdateLiveLight();

    void OnSendOrientation(const krTriggerSendOrientationData& pose);
    void OnOrientation(krTriggerOrientationData& pose);

    krFastLightDialog* attachedDialog = nullptr;
};

class krEditLightingSettings : public krEditWorldNode<krLightingSettings>
{
    KR_EDIT_TRIGGER(krEditLightingSettings, krLightingSettings)
public:
    static void DeclareMessages(krMessageDeclarer<krEditLightingSettings>& messages);

    krEditLightingSettings();
    krEditLightingSettings(const krEditLightingSettings& source);
    // Ends each open window without a take.
    ~krEditLightingSettings() override;

    // A new lighting window for this node; the list is left to the view.
    bool OpenSettings(ui::WindowId parent, std::vector<krEditNode*>& nodes) override;
    void OnCopied() override { openDialogs.clear(); }

    // The free camera's poses mean nothing to lighting.
    void OnSendOrientation(const krTriggerSendOrientationData&) {}
    void OnOrientation(const krTriggerOrientationData&) {}

    std::vector<krLightingSettingsDialog*> openDialogs;
};

class krEditLoadSky : public krEditWorldNode<krLoadSky>
{
    KR_EDIT_TRIGGER(krEditLoadSky, krLoadSky)
public:
    static void DeclareMessages(krMessageDeclarer<krEditLoadSky>& messages);

    krEditLoadSky();
    // The sky's settings and links; not the sky or flare a firing built.
    krEditLoadSky(const krEditLoadSky& source);

    // "Load Sky"; on OK its values, the line and the colours.
    bool ShowSettings(ui::WindowId parent) override;

private:
    void RefreshTexts() override;
};
