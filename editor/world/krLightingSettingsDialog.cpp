/*
 * Backs the lighting tool window. Every edit box's change notice, and every colour button, runs a
 * taking pass: it writes the boxes into the node, clamps the bloom repeats and hands the node to
 * the running game's renderer. The window keeps a plain pointer to the node and stays in step with
 * the node's own list of open windows. Open adds the window to that list, Unlist takes it out and
 * clears the pointer, and each method that touches the node checks that pointer first. All
 * lighting windows share one count of open colour choosers, and Close is blocked while that count
 * is above zero.
 */
#include "editor/world/krLightingSettingsDialog.h"

#include "editor/dialogs/krFormDialog.h"
#include "editor/world/krEditLightNodes.h"
#include "editor/world/krToolWindowText.h"
#include "editor/world/krToolWindows.h"

#include <algorithm>

namespace
{
constexpr int32_t kLightingAmbientFourth = 1103;
constexpr int32_t kLightingFogFourth = 1116;
constexpr int32_t kLightingFogNear = 1125;
constexpr int32_t kLightingFogFar = 1126;
constexpr int32_t kLightingBloomFourth = 1104;
constexpr int32_t kLightingBloomStart = 1117;
constexpr int32_t kLightingBloomEnd = 1119;
constexpr int32_t kLightingBloomRepeatX = 1122;
constexpr int32_t kLightingBloomRepeatY = 1123;
constexpr int32_t kLightingBloomShaderX = 1124;
constexpr int32_t kLightingBloomShaderY = 1129;
constexpr int32_t kLightingBloomFinalShader = 1128;
constexpr int32_t kLightingWaterAlpha = 1127;
constexpr int32_t kLightingWater1 = 1105;
constexpr int32_t kLightingWater2 = 1106;
constexpr int32_t kLightingLerpFogFourth = 1120;
constexpr int32_t kLightingWorldReflectionFourth = 1118;
constexpr int32_t kLightingCarReflectionFourth = 1121;
constexpr int32_t kLightingWorldReflectionPower = 1132;
constexpr int32_t kLightingCarReflectionPower = 1133;
constexpr int32_t kLightingLightIntensity = 1131;
constexpr int32_t kLightingScalar = 1130;
constexpr int32_t kLightingAmbient = 1153;
constexpr int32_t kLightingFog = 1162;
constexpr int32_t kLightingBloom = 1163;
constexpr int32_t kLightingWater = 1164;
constexpr int32_t kLightingLerpFog = 1166;
constexpr int32_t kLightingWorldReflection = 1165;
constexpr int32_t kLightingCarReflection = 1167;

// The form's rows in order. An unlabelled number row after a colour button holds that colour's
// fourth component or another value of the same group; the button alone sets red, green and blue.
const krFormControl kLightingControls[] = {
    {kLightingAmbient, "Ambient", krRowKind::Button},
    {kLightingAmbientFourth, "", krRowKind::Number},
    {kLightingFog, "Fog", krRowKind::Button},
    {kLightingFogFourth, "", krRowKind::Number},
    {kLightingLerpFog, "Lerp fog", krRowKind::Button},
    {kLightingLerpFogFourth, "", krRowKind::Number},
    {kLightingFogNear, "Fog near:", krRowKind::Number},
    {kLightingFogFar, "Fog far:", krRowKind::Number},
    {kLightingBloomStart, "Bloom start:", krRowKind::Number},
    {kLightingBloomEnd, "Bloom end:", krRowKind::Number},
    {kLightingBloomRepeatX, "Bloom repeat X:", krRowKind::Integer},
    {kLightingBloomRepeatY, "Bloom repeat Y:", krRowKind::Integer},
    {kLightingBloom, "Bloom", krRowKind::Button},
    {kLightingBloomFourth, "", krRowKind::Number},
    {kLightingBloomShaderX, "Bloom shader X:", krRowKind::Text},
    {kLightingBloomShaderY, "Bloom shader Y:", krRowKind::Text},
    {kLightingBloomFinalShader, "Bloom final shader:", krRowKind::Text},
    {kLightingWater, "Water", krRowKind::Button},
    {kLightingWater1, "", krRowKind::Number},
    {kLightingWater2, "", krRowKind::Number},
    {kLightingWaterAlpha, "Water alpha:", krRowKind::Number},
    {kLightingWorldReflection, "World refl", krRowKind::Button},
    {kLightingWorldReflectionFourth, "", krRowKind::Number},
    {kLightingWorldReflectionPower, "", krRowKind::Number},
    {kLightingCarReflection, "Car refl.", krRowKind::Button},
    {kLightingCarReflectionFourth, "", krRowKind::Number},
    {kLightingCarReflectionPower, "", krRowKind::Number},
    {kLightingLightIntensity, "Light intensity:", krRowKind::Number},
    {kLightingScalar, "Scalar:", krRowKind::Edit},
};
const krFormButton kLightingButtons[] = {{krToolWindowClose, "Close", false}};

// The same 21 controls that DoDataExchange exchanges, so a keystroke in any of them takes at once.
// A control that is exchanged but left out here would reach the node only when some other control
// takes.
const int32_t kLightingLiveEdits[] = {kLightingAmbientFourth,
                                      kLightingFogFourth,
                                      kLightingFogNear,
                                      kLightingFogFar,
                                      kLightingBloomFourth,
                                      kLightingBloomStart,
                                      kLightingBloomEnd,
                                      kLightingBloomRepeatX,
                                      kLightingBloomRepeatY,
                                      kLightingBloomShaderX,
                                      kLightingBloomShaderY,
                                      kLightingBloomFinalShader,
                                      kLightingWaterAlpha,
                                      kLightingWater1,
                                      kLightingWater2,
                                      kLightingLerpFogFourth,
                                      kLightingWorldReflectionFourth,
                                      kLightingCarReflectionFourth,
                                      kLightingWorldReflectionPower,
                                      kLightingCarReflectionPower,
                                      kLightingLightIntensity};

// Any id that is not matched, kLightingCarReflection among them, falls to the car reflection
// colour, so a new colour button needs its own case.
krColor& LightingColorOf(krLightingSettings& lighting, int32_t button)
{
    switch (button)
    {
    case kLightingAmbient:
        return lighting.ambientColor;
    case kLightingFog:
        return lighting.fogColor;
    case kLightingBloom:
        return lighting.bloomColor;
    case kLightingWater:
        return lighting.waterColor;
    case kLightingLerpFog:
        return lighting.lerpFogColor;
    case kLightingWorldReflection:
        return lighting.worldReflectionColor;
    default:
        return lighting.carReflectionColor;
    }
}

// The base class keeps a reference to this counter, so it has to outlive every lighting window.
int32_t lightingPickers = 0;
} // namespace

// Both loops wire the notices before the window exists. A change notice calls Take, which runs
// DoDataExchange in taking mode; button is captured by value so that each lambda picks its own
// colour.
krLightingSettingsDialog::krLightingSettingsDialog(krEditLightingSettings& settings)
    : krToolWindow(MakeToolWindowTemplate(kResource, kLightingControls, kLightingButtons), lightingPickers),
      settings_(&settings)
{
    for (const int32_t edit : kLightingLiveEdits)
        OnNotify(edit, ui::kEnChange, [this] { Take(); });
    for (const int32_t button : {kLightingAmbient, kLightingFog, kLightingBloom, kLightingWater,
                                 kLightingLerpFog, kLightingWorldReflection, kLightingCarReflection})
        OnNotify(button, ui::kBnClicked, [this, button] { PickColor(button); });
}

// The node lists the window only once it has been made. On failure it is deleted here, and its
// destructor's Unlist finds it in no list.
krLightingSettingsDialog* krLightingSettingsDialog::Open(krEditLightingSettings& settings)
{
    auto* dialog = new krLightingSettingsDialog(settings);
    if (!dialog->MakeAndShow())
    {
        delete dialog;
        return nullptr;
    }
    settings.openDialogs.push_back(dialog);
    return dialog;
}

// After OnDestroy or EndWithoutTake the pointer is already null, so this call does nothing.
krLightingSettingsDialog::~krLightingSettingsDialog()
{
    Unlist();
}

// Erases the first entry for this window. A second call returns at once because the pointer is
// then null.
void krLightingSettingsDialog::Unlist()
{
    if (!settings_) return;
    std::vector<krLightingSettingsDialog*>& open = settings_->openDialogs;
    const auto found = std::find(open.begin(), open.end(), this);
    if (found != open.end()) open.erase(found);
    settings_ = nullptr;
}

// Takes the window out of the node's list before the base takes it out of the game's windows. From
// then on, exchanges and colour picks see a null node and stop.
void krLightingSettingsDialog::OnDestroy()
{
    Unlist();
    krToolWindow::OnDestroy();
}

int32_t krLightingSettingsDialog::OpenPickers()
{
    return lightingPickers;
}

// The pointer is cleared before the window goes, so OnDestroy's Unlist leaves the node's list
// alone and no exchange during teardown writes into the node.
void krLightingSettingsDialog::EndWithoutTake()
{
    settings_ = nullptr;
    DestroyWindow();
}

// With no node, neither showing nor taking happens. A box that yields no number keeps the stored
// value. Only the colours' fourth components have boxes.
void krLightingSettingsDialog::DoDataExchange(ui::DataExchange& data)
{
    if (!settings_) return;
    krLightingSettings& lighting = *settings_;
    krToolExchange exchange(*this, data.IsTaking());
    exchange.Float(kLightingAmbientFourth, lighting.ambientColor.a);
    exchange.Float(kLightingFogFourth, lighting.fogColor.a);
    exchange.Float(kLightingFogNear, lighting.fogNear);
    exchange.Float(kLightingFogFar, lighting.fogFar);
    exchange.Float(kLightingBloomFourth, lighting.bloomColor.a);
    exchange.Float(kLightingBloomStart, lighting.bloomStart);
    exchange.Float(kLightingBloomEnd, lighting.bloomEnd);
    exchange.Integer(kLightingBloomRepeatX, lighting.bloomRepeatX);
    exchange.Integer(kLightingBloomRepeatY, lighting.bloomRepeatY);
    exchange.Text(kLightingBloomShaderX, lighting.bloomShaderX);
    exchange.Text(kLightingBloomShaderY, lighting.bloomShaderY);
    exchange.Text(kLightingBloomFinalShader, lighting.bloomFinalShader);
    exchange.Float(kLightingWaterAlpha, lighting.waterColor.a);
    exchange.Float(kLightingWater1, lighting.waterParam1);
    exchange.Float(kLightingWater2, lighting.waterParam2);
    exchange.Float(kLightingLerpFogFourth, lighting.lerpFogColor.a);
    exchange.Float(kLightingWorldReflectionFourth, lighting.worldReflectionColor.a);
    exchange.Float(kLightingCarReflectionFourth, lighting.carReflectionColor.a);
    exchange.Float(kLightingWorldReflectionPower, lighting.worldReflectionPower);
    exchange.Float(kLightingCarReflectionPower, lighting.carReflectionPower);
    exchange.Float(kLightingLightIntensity, lighting.lightIntensity);
    if (!exchange.IsTaking()) return;
    // A typed repeat of -3 is stored as 0, and one above kMaxBloomRepeat is stored as that
    // maximum. Showing passes never clamp.
    lighting.bloomRepeatX = std::clamp(lighting.bloomRepeatX, 0, krLightingSettings::kMaxBloomRepeat);
    lighting.bloomRepeatY = std::clamp(lighting.bloomRepeatY, 0, krLightingSettings::kMaxBloomRepeat);
    // Without a running game only the node changes; with one, the whole node is pushed to the
    // renderer on each pass.
    if (krNewLighting* renderer = RunningGameRenderer()) lighting.ApplyToNewLighting(renderer);
}

// The pointer is copied because the chooser runs the editor's loop, and the window may close or
// lose its node during that loop.
void krLightingSettingsDialog::PickColor(int32_t button)
{
    if (!settings_) return;
    krEditLightingSettings* settings = settings_;
    std::optional<ui::ColorRef> chosen;
    // The live-window test short-circuits first, because a window that has gone has deleted itself
    // and settings_ must not be read. The second test catches a window that is still open but is
    // no longer over the same node.
    if (!PickColorFrom(LightingColorOf(*settings, button), chosen) || settings_ != settings) return;
    // A cancelled chooser leaves the colour unchanged. A chosen colour replaces red, green and
    // blue and keeps the fourth component.
    if (chosen) UnpackToolColor(*chosen, LightingColorOf(*settings, button));
    // Runs even after a cancel: it rereads every box and pushes the whole node to the renderer.
    Take();
}
