// The damage stage the health reached: the stage's model variable on (the old
// one's off first), its effect spawned, and the model's meshes at the stage's
// damage model, or the last one for a destroyed car.
#include "engine/core/config/krPropertyTable.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "game/car/krNewCar.h"
#include "game/car/looks/krCarEffects.h"

#include <algorithm>

void krNewCar::UpdateDamageStage()
{
    const std::vector<krDamageRange>& ranges = settings->DamageRanges;
    int32_t stage = settings->FindDamageRange(condition.health);
    const krPropertyTable& variables = Game().GetSettings();
    if (variables.HasW(u"ShaderIndex")) stage = variables.Get(u"ShaderIndex").GetInt(stage);
    // A stage the list does not have changes nothing.
    if (stage == condition.damageStage || stage < 0 || size_t(stage) >= ranges.size()) return;
    if (condition.damageStage >= 0 && size_t(condition.damageStage) < ranges.size())
    {
        const krString& old = ranges[size_t(condition.damageStage)].EffectVar;
        if (model && !old.IsEmpty()) model->SetEffectVarByName(old.CStr(), u"0");
    }
    condition.damageStage = stage;
    const krDamageRange& range = ranges[size_t(stage)];
    if (model && !range.EffectVar.IsEmpty()) model->SetEffectVarByName(range.EffectVar.CStr(), u"1");
    if (!range.SpawnEffect.IsEmpty()) AttachCarEffect(*this, range.SpawnEffect);
    if (!chassisMesh) return;
    const int32_t deepest = settings->DamageModelCount - 1;
    const bool destroyedCar = condition.destroyed || condition.wreck || condition.dead;
    const int32_t level = std::max(destroyedCar ? deepest : std::min(range.DamageModel, deepest), 0);
    for (krSubMesh& node : chassisMesh->GetSubMeshes())
        node.ForceLod(level);
}
