/*
 * Runs the modeless tool window that edits one or more fast lights together. Every edit, check box
 * and list notification calls Take, which runs DoDataExchange and writes the controls into every
 * attached light's template, then redraws each node and pushes it live. A kind change is taken by
 * itself first and the window is shown again. Nodes and window point at each other through
 * attachedDialog; DetachLight and ReleaseAll break that link, and OK, Cancel, destruction and a
 * node's destructor all go through them.
 */
#include "editor/world/krFastLightDialog.h"

#include "editor/dialogs/krFormDialog.h"
#include "editor/world/krEditLightNodes.h"
#include "editor/world/krToolWindowText.h"
#include "editor/world/krToolWindows.h"

#include <algorithm>

namespace
{
constexpr int32_t kLightType = 1083;
constexpr int32_t kLightShape = 1084;
constexpr int32_t kLightPositional = 1159;
constexpr int32_t kLightShader = 1121;
constexpr int32_t kLightDiffuseIntensity = 1108;
constexpr int32_t kLightSpecularIntensity = 1110;
constexpr int32_t kLightFogIntensity = 1116;
constexpr int32_t kLightFogFalloff = 1113;
constexpr int32_t kLightShadows = 1156;
constexpr int32_t kLightDynamicShadows = 1158;
constexpr int32_t kLightShadowWidth = 1111;
constexpr int32_t kLightShadowHeight = 1112;
constexpr int32_t kLightInnerAngle = 1160;
constexpr int32_t kLightOuterAngle = 1161;
constexpr int32_t kLightZNear = 1118;
constexpr int32_t kLightZFar = 1157;
constexpr int32_t kLightOrthoWidth = 1120;
constexpr int32_t kLightOrthoHeight = 1163;
constexpr int32_t kLightZScale = 1119;
constexpr int32_t kLightZBias = 1162;
constexpr int32_t kLightDiffuse = 1154;
constexpr int32_t kLightSpecular = 1155;

// A row without a label continues the row above it: the intensity after its colour button, the
// shadow height after the width.
const krFormControl kLightControls[] = {
    {kLightType, "Type", krRowKind::Choice},
    {kLightShape, "Mode", krRowKind::Choice},
    {kLightPositional, "Positional", krRowKind::Flag},
    {kLightShader, "Shader", krRowKind::Text},
    {kLightDiffuse, "Diffuse", krRowKind::Button},
    {kLightDiffuseIntensity, "", krRowKind::Number},
    {kLightSpecular, "Specular", krRowKind::Button},
    {kLightSpecularIntensity, "", krRowKind::Number},
    {kLightFogIntensity, "Fog intenstity", krRowKind::Number},
    {kLightFogFalloff, "Fog falloff", krRowKind::Number},
    {kLightShadows, "Shadows", krRowKind::Flag},
    {kLightDynamicShadows, "Dynamic shadows", krRowKind::Flag},
    {kLightShadowWidth, "Shadow resolution", krRowKind::Integer},
    {kLightShadowHeight, "", krRowKind::Integer},
    {kLightInnerAngle, "Inner angle", krRowKind::Number},
    {kLightOuterAngle, "Outer angle", krRowKind::Number},
    {kLightZNear, "ZNear", krRowKind::Number},
    {kLightZFar, "ZFar", krRowKind::Number},
    {kLightOrthoWidth, "Ortho Width", krRowKind::Number},
    {kLightOrthoHeight, "Ortho Height", krRowKind::Number},
    {kLightZScale, "ZScale", krRowKind::Number},
    {kLightZBias, "ZBias", krRowKind::Number},
};
const krFormButton kLightButtons[] = {{krToolWindowClose, "Close", false}};

// Edit controls whose every text change is taken at once.
const int32_t kLightLiveEdits[] = {
    kLightShader,      kLightDiffuseIntensity, kLightSpecularIntensity, kLightFogIntensity, kLightFogFalloff,
    kLightShadowWidth, kLightShadowHeight,     kLightInnerAngle,        kLightOuterAngle,   kLightZNear,
    kLightZFar,        kLightOrthoWidth,       kLightOrthoHeight,       kLightZScale,       kLightZBias};

// Given to each light window's base and returned by OpenPickers.
int32_t lightPickers = 0;
} // namespace

krFastLightDialog::krFastLightDialog(std::vector<krEditFastLight*> lights)
    : krToolWindow(MakeToolWindowTemplate(kResource, kLightControls, kLightButtons), lightPickers),
      lights_(std::move(lights))
{
    for (const int32_t edit : kLightLiveEdits)
        OnNotify(edit, ui::kEnChange, [this] { Take(); });
    OnNotify(kLightShadows, ui::kBnClicked, [this] { Take(); });
    OnNotify(kLightDynamicShadows, ui::kBnClicked, [this] { Take(); });
    OnNotify(kLightType, ui::kCbnSelChange, [this] { Take(); });
    OnNotify(kLightShape, ui::kCbnSelChange, [this] { Take(); });
    OnNotify(kLightDiffuse, ui::kBnClicked, [this] { PickColor(true); });
    OnNotify(kLightSpecular, ui::kBnClicked, [this] { PickColor(false); });
}

krFastLightDialog* krFastLightDialog::Open(std::vector<krEditFastLight*> lights)
{
    // On failure the window is deleted and null returned, and the lights stay unattached.
    auto* dialog = new krFastLightDialog(std::move(lights));
    if (!dialog->MakeAndShow())
    {
        delete dialog;
        return nullptr;
    }
    // The lights point at the window only once it is shown.
    for (krEditFastLight* light : dialog->lights_)
        light->attachedDialog = dialog;
    return dialog;
}

krFastLightDialog::~krFastLightDialog()
{
    // Both here and in OnDestroy; whichever runs second finds the list already empty.
    ReleaseAll();
}

void krFastLightDialog::OnDestroy()
{
    ReleaseAll();
    krToolWindow::OnDestroy();
}

int32_t krFastLightDialog::OpenPickers()
{
    return lightPickers;
}

bool krFastLightDialog::OnInitDialog()
{
    // List order is the stored value: Directional 0, Omni 1, Spot 2, since the type is exchanged
    // and compared as the list index.
    if (ui::Control* type = GetControl(kLightType))
        for (const char* name : {"Directional", "Omni", "Spot"})
            type->AddString(name);
    if (ui::Control* shape = GetControl(kLightShape))
        for (const char* name : {"None", "Fullscreen", "Sphere", "Cone"})
            shape->AddString(name);
    // The controls are shown from the lights only after the lists hold their entries.
    UpdateData(false);
    return true;
}

void krFastLightDialog::DoDataExchange(ui::DataExchange& data)
{
    krToolExchange exchange(*this, data.IsTaking());
    // A changed kind ends this pass; no other value is taken from the controls.
    if (exchange.IsTaking() && TakeKind()) return;
    // On a take every light receives the same control values.
    for (krEditFastLight* node : lights_)
    {
        krFastLight& light = node->templateLight;
        exchange.Choice(kLightType, light.type);
        exchange.Choice(kLightShape, light.lightClass);
        exchange.Check(kLightPositional, light.positional);
        exchange.Text(kLightShader, light.shaderName);
        exchange.Float(kLightDiffuseIntensity, light.diffuse.a);
        exchange.Float(kLightSpecularIntensity, light.specular.a);
        exchange.Float(kLightFogIntensity, light.fogIntensity);
        exchange.Float(kLightFogFalloff, light.fogFalloff);
        exchange.Check(kLightShadows, light.shadowMode);
        exchange.Check(kLightDynamicShadows, light.dynamicShadow);
        exchange.Integer(kLightShadowWidth, light.shadowWidth);
        exchange.Integer(kLightShadowHeight, light.shadowHeight);
        exchange.Angle(kLightInnerAngle, light.innerAngle);
        exchange.Angle(kLightOuterAngle, light.outerAngle);
        exchange.Float(kLightZNear, light.zNear);
        exchange.Float(kLightZFar, light.zFar);
        exchange.Float(kLightOrthoWidth, light.orthoWidth);
        exchange.Float(kLightOrthoHeight, light.orthoHeight);
        exchange.Float(kLightZScale, light.zScale);
        exchange.Float(kLightZBias, light.zBias);
        if (exchange.IsTaking())
        {
            // Shadow sizes are clamped only when taking, after the controls have been read.
            light.shadowWidth = std::clamp(light.shadowWidth, kLeastShadowSize, kMostShadowSize);
            light.shadowHeight = std::clamp(light.shadowHeight, kLeastShadowSize, kMostShadowSize);
        }
        // Runs when showing as well as taking, so each pass redraws every node and pushes it live.
        node->RefreshColors();
        node->UpdateLiveLight();
    }
}

bool krFastLightDialog::TakeKind()
{
    const ui::Control* list = GetControl(kLightType);
    // No list or no selection gives -1, and the normal pass goes on.
    const int32_t chosen = list ? list->GetCurSel() : -1;
    if (chosen < 0) return false;
    // Every light takes the chosen kind, then the window shows them once;
    // nothing else is taken in this pass.
    bool changed = false;
    for (krEditFastLight* node : lights_)
        if (node->templateLight.type != chosen)
        {
            node->templateLight.SetType(chosen);
            node->RefreshColors();
            node->UpdateLiveLight();
            changed = true;
        }
    // Showing again puts the new kind's values in the controls.
    if (changed) UpdateData(false);
    return changed;
}

void krFastLightDialog::DetachLight(krEditFastLight& light, bool closeIfEmpty)
{
    light.attachedDialog = nullptr;
    const auto found = std::find(lights_.begin(), lights_.end(), &light);
    if (found != lights_.end()) lights_.erase(found);
    // OnCancel releases what is left and destroys the window.
    if (closeIfEmpty && lights_.empty()) OnCancel();
}

void krFastLightDialog::ReleaseAll()
{
    // closeIfEmpty is false here, so emptying the list never cancels the window from inside this
    // loop.
    while (!lights_.empty())
        DetachLight(*lights_.back(), false);
}

void krFastLightDialog::OnOK()
{
    // Cancel has no final take, but values already taken by the live notifications stay in the
    // lights.
    Take();
    ReleaseAll();
    DestroyWindow();
}

void krFastLightDialog::OnCancel()
{
    ReleaseAll();
    DestroyWindow();
}

void krFastLightDialog::PickColor(bool diffuse)
{
    if (lights_.empty()) return;
    krEditFastLight* first = lights_.front();
    // The picker starts from the first light's colour.
    krColor color = diffuse ? first->templateLight.diffuse : first->templateLight.specular;
    std::optional<ui::ColorRef> chosen;
    // The picker may let the window change; if the lights are gone or the first has changed,
    // nothing is set.
    if (!PickColorFrom(color, chosen) || lights_.empty() || lights_.front() != first) return;
    // With no colour chosen, the first light's colour is still written to every light.
    if (chosen) UnpackToolColor(*chosen, color);
    for (krEditFastLight* light : lights_)
        (diffuse ? light->templateLight.diffuse : light->templateLight.specular) = color;
    // The colour goes to every light, then a take pushes all values live.
    Take();
}
