/*
 * Reads an ordinary level object's parameters and manages what hangs off it: a light plug-in
 * chosen by name, and an effect entity made from the parameters. That entity is placed in the
 * object's scene after the level loads and is made again on every game reset. Script conditions
 * and file names from level data are checked before anything is made. Effects played at a
 * placement go straight into a scene as new entities.
 */
#include "game/world/objects/krWorldObject.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/base/krRunningGame.h"
#include "game/world/makers/krWorldEntityMakers.h"
#include "game/world/objects/krWorldRender.h"

#include <cmath>
#include <memory>
#include <utility>

bool krScriptConditionHolds(krLuaHost* host, const krString& chunk)
{
    if (!host || !host->GetState()) return false;
    lua_State* state = host->GetState();
    const int top = lua_gettop(state);
    host->RunString(1, chunk);
    // A result exists only when the stack grew past the saved top. The top value is read as a Lua
    // boolean, so nil and false give false and any other value gives true.
    const bool holds = lua_gettop(state) > top && lua_toboolean(state, -1) != 0;
    // Restores the stack to its height before the chunk, dropping the results and anything else
    // the chunk left.
    lua_settop(state, top);
    return holds;
}

krString krMountedName(const krString& name, const char* what)
{
    // An empty name passes through unchanged, without a console line.
    if (name.IsEmpty() || IsNameInsideMounts(name)) return name;
    krConsoleHub::Printf("%s %ls is outside the data folders", what, name);
    return {};
}

krWorldObject::~krWorldObject() = default;

void krWorldObject::ReadParameters(const krPropertyTable& table)
{
    // LODDist is squared for distance tests: the default 500 gives 250000. A finite value whose
    // square overflows to infinity falls back to the default squared.
    const float lodDistance = krFiniteParameter(table, u"LODDist", kDefaultLodDistance);
    lodDistSquared = lodDistance * lodDistance;
    if (!std::isfinite(lodDistSquared)) lodDistSquared = kDefaultLodDistance * kDefaultLodDistance;
    onEnabledFunction = table.Get(u"Lua:OnEnabled").GetValue();
    onReceiveCollideFlag = table.Get(u"OnReceiveCollideFlag").GetInt(0);
    ReadPlugin(table);
    // An object with an OnEnabled function starts hidden.
    hidden = onEnabledFunction.Length() != 0;
    CreateAttachedEntity(table);
    krWorldObjectBase::ReadParameters(table);
}

void krWorldObject::ReadPlugin(const krPropertyTable& table)
{
    const krString& kind = table.Get(u"Plugin").GetValue();
    if (kind.Length() == 0) return;
    const krString& condition = table.Get(u"PluginCondition").GetValue();
    if (condition.Length() != 0)
    {
        // Drawn whether or not the condition is enabled.
        const float draw = RandomFloat(0.0f, 1.0f);
        // The plug-in is skipped when there is no world render, when its condition hash is not
        // enabled, or when the draw exceeds pluginChance. With pluginChance 0.25, a draw of 0.3
        // skips it.
        if (!worldRender || !worldRender->enabledPluginConditions.contains(condition.Hash()) ||
            draw > worldRender->pluginChance)
            return;
    }
    const krWorldEntityMakers& makers = WorldEntityMakers();
    const std::function<krWorldObjectPlugin*(krRunningGame&)>* maker = nullptr;
    if (kind.EqualsW(u"StreetLight"))
        maker = &makers.streetLight;
    else if (kind.EqualsW(u"TrafficLight"))
        maker = &makers.trafficLight;
    // Only StreetLight and TrafficLight have makers; any other kind, or a maker left empty, makes
    // no plug-in.
    if (!maker || !*maker) return;
    if (krWorldObjectPlugin* made = (*maker)(Game()))
    {
        // The new plug-in replaces any earlier one before it reads the same table.
        plugin.reset(made);
        plugin->ReadParameters(table);
    }
}

void krWorldObject::CreateAttachedEntity(const krPropertyTable& table)
{
    const krString& condition = table.Get(u"Lua:EntityCondition").GetValue();
    // A condition that is present but does not hold, or has no script host to run it, makes no
    // entity.
    if (condition.Length() != 0 && !krScriptConditionHolds(Game().GetScriptHost(), condition)) return;
    if (!table.Get(u"Entity").GetValue().EqualsW(u"krEffectSystem")) return;
    const krString& fileName = table.Get(u"FileName").GetValue();
    // Level data names effects only inside the mounts.
    if (!fileName.IsEmpty() && krMountedName(fileName, "Effect name").IsEmpty()) return;
    const krWorldEntityMakers& makers = WorldEntityMakers();
    if (!makers.attachedEffect) return;
    attachedEntity.Reset(makers.attachedEffect(Game(), fileName, table, nullptr));
    // The table is copied only when an entity was made and it is not already the kept parameters,
    // as it is when OnGameReset passes them back in.
    if (attachedEntity && &table != &parameters) parameters = table;
}

void krWorldObject::PlaceAttachedEntity()
{
    if (!attachedEntity.IsHeld()) return;
    krUpdateOrientationData placement{};
    if (transform) placement.transform = *transform;
    // The entity gets its placement before it joins the scene.
    attachedEntity->HandleMessage(krUpdateOrientation::ClassId, &placement, int32_t(sizeof(placement)), 0, 0);
    // An entity no scene took is not kept.
    if (attachedEntity.Join(GetOwnerScene()) == 0) attachedEntity.Reset();
}

void krWorldObject::ReleaseAttachedEntity()
{
    attachedEntity.Reset();
}

void krPlayWorldEffect(krRunningGame& game, krScene* scene, const krString& fileName, bool loadFlag,
                       const krMatrix34& placement)
{
    // Ownership moves to the scene in AddEntity; with no scene the effect is deleted when this
    // function returns.
    std::unique_ptr<krMessageReceiver> effect =
        MakeWorldEntity(WorldEntityMakers().effect, game, fileName, loadFlag);
    if (!effect) return;
    krUpdateOrientationData orientation{};
    orientation.transform = placement;
    krSendMessage<krUpdateOrientation>(*effect, orientation);
    if (scene) scene->AddEntity(std::move(effect));
}

void krWorldObject::PlayEffect(const krString& fileName, bool loadFlag, const krMatrix34& placement)
{
    krPlayWorldEffect(Game(), GetOwnerScene(), fileName, loadFlag, placement);
}

void krWorldObject::OnLevelLoaded()
{
    // Plug-ins are placed on the world render's layer, or on none without a world render.
    if (plugin) plugin->Place(worldRender ? worldRender->GetLayer() : nullptr, transform);
    PlaceAttachedEntity();
}

void krWorldObject::OnGameReset()
{
    if (plugin) plugin->Enable(worldRender ? worldRender->GetLayer() : nullptr);
    // The old effect goes before a new one is made from the kept parameters, so the object never
    // holds two.
    ReleaseAttachedEntity();
    CreateAttachedEntity(parameters);
    PlaceAttachedEntity();
}

int32_t krWorldObject::GetTransforms(krMatrix34** a, int32_t, krMatrix34** b, int32_t)
{
    // Both receive the same pointer, which is null until the level reader sets the transform; the
    // counts are ignored.
    if (a) *a = transform;
    if (b) *b = transform;
    return 1;
}
