/*
 * Builds a model at pre-cache, evaluating a script name if needed, joins it to the scene when the
 * node fires and repositions it on each update. Without target links the model stands at the
 * node's own placement. Otherwise an update places it on the first usable entity of the first
 * link, and a render draws one copy for each usable entity of every link, culled against the
 * camera. The trigger-render path draws at each link node's own orientation and builds the model
 * on demand. A reset takes the model out of the scene, and leaving the scene deletes it.
 */
#include "game/missions/actions/krShowModel.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/math/krBoxTransform.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <memory>
#include <string>
#include <utility>

namespace
{
// The version tied to the list of target links; records read without it carry a single reference
// instead.
constexpr int32_t kCountedTargets = 16;
constexpr int32_t kModelPositionWSince = 80;

// Rotation and then translation as one matrix, used both for the node's own placement and for each
// target's.
krMatrix34 Placement(const krQuaternion& rotation, const krVertex& translation)
{
    return krMatrix34::FromRotation(rotation.ToMatrix(), translation);
}

// Copies the trigger-render pass into a render context for DrawWithMatrix; other fields keep their
// defaults.
krRenderContext RenderOf(const krTriggerRenderData& pass)
{
    krRenderContext render;
    render.camera = pass.camera;
    render.pass = pass.pass;
    render.passBit = uint32_t(pass.passBit);
    render.style = pass.style;
    return render;
}
} // namespace

void krShowModel::DeclareMessages(krMessageDeclarer<krShowModel>& messages)
{
    messages.Handle<krSceneAdd, &krShowModel::OnSceneAdd>();
    messages.Handle<krSceneDel, &krShowModel::OnSceneDel>();
    messages.Handle<krTriggerPreCache, &krShowModel::OnPreCache>();
    messages.Handle<krTriggerDestroy, &krShowModel::OnDestroyMessage>();
    messages.Handle<krTriggerReset, &krShowModel::OnTriggerReset>();
    messages.Handle<krTriggerMessage, &krShowModel::OnTriggerMessage>();
    messages.Handle<krUpdate, &krShowModel::OnUpdate>();
    messages.Handle<krRender, &krShowModel::OnRender>();
    messages.Handle<krTriggerOrientation, &krShowModel::GetOrientation>();
    messages.Handle<krTriggerRender, &krShowModel::OnTriggerRender>();
    messages.Handle<krOrientationMessage, &krShowModel::OnOrientationMessage>();
}

krShowModel::krShowModel() : modelName(u"Models\\Arrow.KRM") {}

krShowModel::~krShowModel()
{
    DeleteModel();
}

krMatrix34 krShowModel::OwnPlacement() const
{
    return Placement(rotation, position);
}

template <class Fields> void krShowModel::ListFields(Fields& fields)
{
    fields.String(modelName);
    fields.Int8(collision);
    // Older files name one target, or none.
    if constexpr (Fields::kReading)
        if (!fields.Has(kCountedTargets))
            if (const int32_t single = fields.SingleReference()) targetLinks.push_back(single);
    fields.References(targetLinks, kCountedTargets);
    fields.XYZW(position, kModelPositionWSince);
    fields.XYZW(rotation);
}

void krShowModel::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krShowModel::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

krString krShowModel::EvaluateName() const
{
    // Mission files are game data as the level's scripts are: the expression
    // runs with what every script may use.
    if (modelName.Length() >= 6 && krString(modelName.View().substr(0, 6)).EqualsW(u"return"))
    {
        krLuaHost* host = Game().GetScriptHost();
        // Without a script host or state the name is empty, and the model is built from an empty
        // file name.
        if (!host || !host->GetState()) return krString();
        lua_State* state = host->GetState();
        // The stack top is saved so that lua_settop below drops the result and anything else
        // RunString left.
        const int top = lua_gettop(state);
        // The prefix is told apart in any letter case, the script language
        // knows the keyword in small letters only.
        host->RunString(1, krString(u"return" + std::u16string(modelName.View().substr(6))));
        krString name;
        // Only a string or number result counts, and a number comes back as its text. Any other
        // result, or none, gives an empty name.
        if (lua_gettop(state) > top &&
            (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER))
        {
            size_t length = 0;
            const char* text = lua_tolstring(state, -1, &length);
            name = krString::FromUtf8Bytes(text, length);
        }
        lua_settop(state, top);
        return name;
    }
    return modelName;
}

void krShowModel::BuildModel(const krString& name)
{
    // Replaces any previous model. Its shader parameters inherit the world's when a context
    // exists, and have no parent otherwise.
    model.Reset(std::make_unique<krAdvancedMesh>(this, name, krString(), 1));
    krShaderParams* world = context ? context->GetWorldParams() : nullptr;
    model->GetParams().SetParent(world);
}

void krShowModel::OnPreCache()
{
    // A second pre-cache keeps the model built by the first.
    if (model) return;
    BuildModel(EvaluateName());
}

void krShowModel::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    // Set before joining, since OnRender draws only while shown is set.
    shown = 1;
    ReplicateTriggerFire(GetEntityId(), instigator);
    // A model already in the scene stays where it is.
    model.Join(GetOwnerScene());
    // The links are fired with the original instigator passed on, not this node's id.
    FireFrom(instigator, false);
}

std::vector<int32_t> krShowModel::TargetsOf(int32_t link) const
{
    return TriggerTargetsOf(GetOwnerScene(), link);
}

krShowModel::Standing krShowModel::PlaceTarget(int32_t id, krMatrix34& placement) const
{
    // A missing entity is Unplaced. An entity answering the target message with zero health and
    // non-zero max health is destroyed and passed over; zero max health counts as untracked, so
    // the entity is placed. An entity that answers only the orientation message is placed by it.
    krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), id);
    if (!entity) return Standing::Unplaced;
    krTargetMessageData target{};
    if (krSendMessage<krTargetMessage>(*entity, target))
    {
        if (target.health == 0.0f && target.maxHealth != 0.0f) return Standing::PassedOver;
        placement = Placement(target.orientation, target.position);
        return Standing::Placed;
    }
    krOrientationData pose{};
    if (!krSendMessage<krOrientation>(*entity, pose)) return Standing::Unplaced;
    placement = Placement(pose.orientation, pose.position);
    return Standing::Placed;
}

void krShowModel::OnUpdate()
{
    if (!model) return;
    krMatrix34 placement = OwnPlacement();
    // With links, only the first link is used. Its entities are tried in order, destroyed ones are
    // skipped, and the first other entity ends the search. For example, [A destroyed, B placed]
    // gives OwnPlacement() * B, while an Unplaced first choice leaves the identity rather than the
    // node's own placement.
    if (!targetLinks.empty())
    {
        placement = krMatrix34::Identity;
        for (const int32_t id : TargetsOf(targetLinks.front()))
        {
            krMatrix34 target;
            const Standing standing = PlaceTarget(id, target);
            if (standing == Standing::PassedOver) continue;
            if (standing == Standing::Placed) placement = OwnPlacement() * target;
            break;
        }
    }
    model->SetOrientation(&placement, 1, krVertex::Zero, krVertex::Zero);
}

void krShowModel::OnRender(const krRenderContext& render)
{
    // Skipped when there is no model, the node is not shown, or the model's style for this render
    // has no bit for the pass.
    if (!model || !shown || (model->GetStyleMask(render.style) & render.passBit) == 0) return;
    if (targetLinks.empty())
    {
        model->DrawWithMatrix(OwnPlacement(), render, nullptr);
        return;
    }
    // The bounds are read once for culling; without a mesh an empty box is used.
    const krBox local = model->GetMesh() ? model->GetMesh()->GetBounds() : krBox();
    // Iterates a copy of the links, so a change to targetLinks while drawing does not disturb this
    // loop.
    for (const int32_t link : std::vector<int32_t>(targetLinks))
    {
        krMatrix34 placement = krMatrix34::Identity;
        for (const int32_t id : TargetsOf(link))
        {
            krMatrix34 target;
            const Standing standing = PlaceTarget(id, target);
            if (standing == Standing::PassedOver) continue;
            if (standing == Standing::Placed) placement = OwnPlacement() * target;
            // Each copy is culled by its transformed bounds; with no camera every copy is drawn.
            if (!render.camera || render.camera->IsBoxVisible(TransformBox(local, placement)))
                model->DrawWithMatrix(placement, render, nullptr);
        }
    }
}

void krShowModel::OnTriggerRender(const krTriggerRenderData& pass)
{
    // When pre-cache has not built the model, it is built from the raw name without evaluating a
    // script expression.
    if (!model) BuildModel(modelName);
    const krRenderContext render = RenderOf(pass);
    if (targetLinks.empty())
    {
        model->DrawWithMatrix(OwnPlacement(), render, nullptr);
        return;
    }
    for (const int32_t link : std::vector<int32_t>(targetLinks))
    {
        // Each link id is asked for its own trigger orientation rather than for its targets; a
        // link that does not answer is not drawn.
        krMessageReceiver* node = krScene::GetEntity(GetOwnerScene(), link);
        krTriggerOrientationData pose{};
        if (node && krSendMessage<krTriggerOrientation>(*node, pose))
            model->DrawWithMatrix(OwnPlacement() * Placement(pose.orientation, pose.position), render,
                                  nullptr);
    }
}

void krShowModel::TakeModelOut()
{
    // The model leaves the scene but stays owned, so a later firing joins the same model again.
    model.Leave(true);
}

void krShowModel::OnTriggerReset()
{
    // Cleared so that OnRender stops drawing even before the model has left.
    shown = 0;
    TakeModelOut();
}

void krShowModel::DeleteModel()
{
    model.Reset();
}

void krShowModel::OnSceneAdd() {}

void krShowModel::OnSceneDel()
{
    // Leaving the scene deletes the model; a later pre-cache finds model empty and builds it
    // again.
    DeleteModel();
}

void krShowModel::Destroy(void* data)
{
    // Destroying only takes the model out of the scene; the destructor deletes it.
    TakeModelOut();
    krTrigger::Destroy(data);
}

void krShowModel::GetOrientation(krTriggerOrientationData& record)
{
    // Reports the node's own position and rotation, which another show-model node reads in its
    // trigger-render path.
    record.position = position;
    record.orientation = rotation;
}

void krShowModel::OnOrientationMessage(const krOrientationMessageData& record)
{
    // The translation accumulates into position, and the incoming rotation is multiplied on the
    // left of the current one.
    position.x += record.translation.x;
    position.y += record.translation.y;
    position.z += record.translation.z;
    rotation = record.rotation * rotation;
}

void krShowModel::OnDestroyMessage(uint8_t& data)
{
    Destroy(&data);
}
