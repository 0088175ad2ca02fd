/*
 * Connects the light and sky nodes to their editors and to the running game. A fast light keeps
 * its settings in templateLight; every pose it is sent and every change from its tool window is
 * copied into each renderer light that carries the same stamp, through UpdateLiveLight. A fast
 * light and its krFastLightDialog point at each other, and either side's teardown or a copy clears
 * that link. A lighting-settings node keeps the list of its open windows and ends them when it
 * goes. The sky node moves its fields into a modal dialog and back.
 */
#include "editor/world/krEditLightNodes.h"

#include "editor/dialogs/krSettingsDialogs.h"
#include "editor/krEditorGame.h"
#include "editor/world/krFastLightDialog.h"
#include "editor/world/krLightingSettingsDialog.h"
#include "editor/world/krToolWindowText.h"
#include "engine/core/scene/krScene.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/fx/lighting/krNewLighting.h"
#include "platform/ui/Services.h"

namespace
{
// The quaternion with its vector part negated; for a unit quaternion this is the inverse rotation.
krQuaternion LightConjugate(const krQuaternion& q)
{
    krQuaternion conjugate = q;
    conjugate.x = -q.x;
    conjugate.y = -q.y;
    conjugate.z = -q.z;
    return conjugate;
}

} // namespace

// Null when there is no running game, no game layer, no scene, or no krNewLighting entity in the
// scene.
krNewLighting* RunningGameRenderer()
{
    krRunningGame* game = CurrentGameLayerOrNull();
    if (!game || !game->HasGameLayer()) return nullptr;
    krNetScene* scene = game->GetScene();
    // The found entity is cast without a check, relying on it being of the class whose id was
    // searched for.
    return scene ? static_cast<krNewLighting*>(scene->FindEntityOfClass(krNewLighting::ClassId)) : nullptr;
}

void krEditFastLight::DeclareMessages(krMessageDeclarer<krEditFastLight>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditFastLight::OnSendOrientation>();
    messages.Handle<krTriggerOrientation, &krEditFastLight::OnOrientation>();
    DeclareNodeMessages(messages);
}

// Three text lines; Refresh fills them and sets both colours.
krEditFastLight::krEditFastLight() : krEditWorldNode(3)
{
    Refresh();
}

krEditFastLight::krEditFastLight(const krEditFastLight& source) : krEditWorldNode(source) {}

krEditFastLight::~krEditFastLight()
{
    // With closeIfEmpty set, a window left with no lights cancels itself, which also destroys it.
    if (attachedDialog) attachedDialog->DetachLight(*this, true);
}

bool krEditFastLight::OpenSettings(ui::WindowId /*parent*/, std::vector<krEditNode*>& nodes)
{
    std::vector<krEditFastLight*> free;
    for (krEditNode* node : nodes)
    {
        // Nodes of other kinds in the selection are skipped.
        auto* light = dynamic_cast<krEditFastLight*>(node);
        if (!light) continue;
        // Each light already held by a window gets its own message box and is left out.
        if (light->attachedDialog)
            ui::MessageBox("Fastlight is already attached to a dialog", "Error", ui::kMbOk);
        else
            free.push_back(light);
    }
    nodes.clear();
    // All free lights go into one shared window; the list is emptied whether or not a window
    // opens, and the answer is true either way.
    if (!free.empty()) krFastLightDialog::Open(std::move(free));
    return true;
}

void krEditFastLight::OnCopied()
{
    // A fresh stamp keeps the copy from driving the source's live lights.
    templateLight.stamp = NewStamp();
    // The copy is in no window, so its destructor will not detach from the source's window.
    attachedDialog = nullptr;
}

void krEditFastLight::UpdateLiveLight()
{
    krNewLighting* renderer = RunningGameRenderer();
    if (!renderer) return;
    for (krFastLight* light : renderer->GetLights())
    {
        // Lights are matched only by stamp; null entries and lights of other nodes are skipped.
        if (!light || light->stamp != templateLight.stamp) continue;
        // The type goes through SetType before the full copy, and only when it differs.
        if (light->type != templateLight.type) light->SetType(templateLight.type);
        light->CopyFrom(templateLight);
        // The shadow map is prepared again from the light's world transform after every copy.
        light->PrepareShadowMap(renderer->Game(), light->world, nullptr);
    }
}

void krEditFastLight::OnSendOrientation(const krTriggerSendOrientationData& pose)
{
    templateLight.position = pose.position;
    // The rotation is stored conjugated; OnOrientation conjugates it back, so a sent pose reads
    // back unchanged.
    templateLight.rotation = LightConjugate(pose.orientation);
    // A camera move is pushed to the running game at once.
    UpdateLiveLight();
}

void krEditFastLight::OnOrientation(krTriggerOrientationData& pose)
{
    pose.position = templateLight.position;
    pose.orientation = LightConjugate(templateLight.rotation);
}

void krEditLightingSettings::DeclareMessages(krMessageDeclarer<krEditLightingSettings>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditLightingSettings::OnSendOrientation>();
    messages.Handle<krTriggerOrientation, &krEditLightingSettings::OnOrientation>();
    DeclareNodeMessages(messages);
}

krEditLightingSettings::krEditLightingSettings() : krEditWorldNode(3)
{
    Refresh();
}

krEditLightingSettings::krEditLightingSettings(const krEditLightingSettings& source) : krEditWorldNode(source)
{
}

// The loop checks for emptiness each time instead of iterating, so removals made while a window
// ends cannot leave a stale iterator.
krEditLightingSettings::~krEditLightingSettings()
{
    // Each window takes itself out of the list as it goes.
    while (!openDialogs.empty())
    {
        krLightingSettingsDialog* dialog = openDialogs.front();
        openDialogs.erase(openDialogs.begin());
        dialog->EndWithoutTake();
    }
}

bool krEditLightingSettings::OpenSettings(ui::WindowId /*parent*/, std::vector<krEditNode*>& /*nodes*/)
{
    // Each call opens another window for the same node; the node list is left untouched.
    krLightingSettingsDialog::Open(*this);
    return true;
}

void krEditLoadSky::DeclareMessages(krMessageDeclarer<krEditLoadSky>& messages)
{
    DeclareNodeMessages(messages);
}

// One line, the sky set's name.
krEditLoadSky::krEditLoadSky() : krEditWorldNode(1)
{
    Refresh();
}

krEditLoadSky::krEditLoadSky(const krEditLoadSky& source) : krEditWorldNode(source)
{
    // The trigger's fields are assigned again after the base copy, followed by each sky and
    // weather field.
    krTrigger::operator=(source);
    skySet = source.skySet;
    rotation = source.rotation;
    weatherEnabled = source.weatherEnabled;
    weatherTexture = source.weatherTexture;
    weatherShader = source.weatherShader;
    density = source.density;
    fallMagnitude = source.fallMagnitude;
    windMagnitude = source.windMagnitude;
    dropSize[0] = source.dropSize[0];
    dropSize[1] = source.dropSize[1];
    drawDropSplats = source.drawDropSplats;
}

bool krEditLoadSky::ShowSettings(ui::WindowId /*parent*/)
{
    krLoadSkyDialog dialog;
    dialog.SkyName = skySet.ToUtf8();
    // Rotation is stored in radians and shown in degrees; RadiansOf turns it back on OK.
    dialog.Rotation = DegreesOf(rotation);
    dialog.EnableWeather = CheckOf(weatherEnabled);
    dialog.Texture = weatherTexture.ToUtf8();
    dialog.Shader = weatherShader.ToUtf8();
    dialog.Density = density;
    dialog.FallMag = fallMagnitude;
    dialog.WindMag = windMagnitude;
    dialog.Size1 = dropSize[0];
    dialog.Size2 = dropSize[1];
    dialog.DrawDropSplats = CheckOf(drawDropSplats);
    // Only OK runs the lambda, then Refresh; Cancel leaves every field as it was.
    return RunSettings(dialog,
                       [&]
                       {
                           skySet = krString::FromUtf8(dialog.SkyName.c_str());
                           rotation = RadiansOf(dialog.Rotation);
                           weatherEnabled = FlagOf(dialog.EnableWeather);
                           weatherTexture = krString::FromUtf8(dialog.Texture.c_str());
                           weatherShader = krString::FromUtf8(dialog.Shader.c_str());
                           density = dialog.Density;
                           fallMagnitude = dialog.FallMag;
                           windMagnitude = dialog.WindMag;
                           dropSize[0] = dialog.Size1;
                           dropSize[1] = dialog.Size2;
                           drawDropSplats = FlagOf(dialog.DrawDropSplats);
                       });
}

void krEditLoadSky::RefreshTexts()
{
    textLines.SetLine(0, skySet);
}
