// The car drawn for one viewer and pass: what the viewer's visibility test
// found goes onto the model's nodes, the weapons' show objects are hidden and
// the dents reach the shader scaled by the damage; the developer's drawings
// come before and after the model in the overlay pass.
#include "engine/core/config/krPropertyTable.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "game/car/krNewCar.h"
#include "game/car/looks/krCarDebugOverlay.h"
#include "game/car/math/krCarMath.h"

#include <algorithm>

namespace
{
// Shadow passes of this number or above draw no AI car.
constexpr int32_t kFarthestAiShadow = 819;

// How much of the dents the body shows: none at full health, all of "Mult"
// (at most 1) on a destroyed car; none at all without a maximum health.
float DentScale(const krNewCar& car)
{
    const float hp = car.Settings()->HP;
    if (!(hp > 0.0f)) return 0.0f;
    const bool destroyedCar =
        car.Condition().Destroyed() || car.Condition().Wreck() || car.Condition().Dead();
    const float h = destroyedCar ? 0.0f : std::clamp(car.Condition().Health() / hp, 0.0f, 1.0f);
    return std::min(car.Settings()->DeformMult * (1.0f - h), 1.0f) *
           CarVariable(car.Game().GetSettings(), u"Deform", 1.0f);
}
} // namespace

void krNewCar::OnRender(const krRenderContext& render)
{
    // A view drawn for an entity (its reflection) draws no car.
    if (render.viewOwnerId != 0) return;
    if (render.shadowTag != 0 && inputs.aiHandling &&
        (Game().GetSettings().Get(u"ShadowQuality").GetInt(0) == 0 || render.shadowTag > kFarthestAiShadow))
        return;
    const bool overlayPass = IsCarOverlayPass(render);
    if (overlayPass) DrawCarDebugLabels(*this, render);
    if (model && chassisMesh && (model->GetStyleMask(render.style) & render.passBit) != 0)
    {
        PrepareModelForViewer(render);
        model->OnRender(render, nullptr);
    }
    if (overlayPass && !inputs.aiHandling) DrawCarDebugOverlays(*this, render, looks.trunkLines);
}

void krNewCar::PrepareModelForViewer(const krRenderContext& render)
{
    const std::vector<uint32_t>& flags = render.subItems;
    // A pass that asked no visibility shows the body.
    const bool body = flags.empty() || flags[0] != 0;
    for (krSubMesh& node : chassisMesh->GetSubMeshes())
        node.enabled = body;
    size_t k = 1;
    for (const krDamageObjectState& part : damageObjects)
        if (!part.geometry)
        {
            if (part.subMesh) part.subMesh->enabled = false;
        }
        else if (part.IsFlying())
        {
            if (part.subMesh) part.subMesh->enabled = k < flags.size() && flags[k] != 0;
            ++k;
        }
    for (size_t i = 0; i < weaponShowLists.size() && i < settings->Weapons.size(); ++i)
        if (!settings->Weapons[i].ShowObject.IsEmpty())
            for (krSubMesh* node : weaponShowLists[i])
                node->hidden = true;

    const float scale = DentScale(*this);
    const int32_t count = std::clamp(looks.deformCount, 0, kCarDentCount);
    for (int32_t i = 0; i < count; ++i)
    {
        krCarDent dent = looks.dents[size_t(i)];
        for (float& push : dent.push)
            push *= scale;
        looks.shownDents[size_t(i)] = dent;
    }
    krShaderParams& params = model->GetParams();
    params.SetFloat(looks.deformCountParam, float(looks.deformCount));
    params.SetData(looks.deformsParam, looks.shownDents.data(), int32_t(sizeof(krCarDent)) * count);
}
