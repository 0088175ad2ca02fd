/*
 * Shows mission information on the HUD for a list of target entity ids once the node fires. Firing
 * fills the targets and registers the node either as a menu function under its name or on the
 * scene's HUD map list; trigger and game resets undo that. Pre-cache loads the arrow mesh or the
 * image texture. Each render then draws texts or the arrow in its own pass, while the node is
 * active and the HUD setting allows. The menu handlers answer colour, text and image requests.
 */
#include "game/missions/actions/krHUDLink.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/scene/krScene.h"
#include "engine/fonts/krFont.h"
#include "engine/fonts/krFontSystem.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuText.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/camera/krCamera.h"
#include "game/missions/actions/krHUDLinkText.h"
#include "game/missions/actions/krHUDMapLinks.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/world/krCameraConstants.h"

#include <limits>
#include <numbers>

namespace
{
constexpr float kGridWidth = 800.0f;
constexpr float kGridHeight = 600.0f;
constexpr float kTextMargin = 10.0f;
constexpr float kSlotTop[2] = {10.0f, 60.0f};
constexpr int32_t kTextLayout = 9;
constexpr int32_t kTextAnchor = 0x21;
constexpr float kMeasureLimit = 10000000.0f;
constexpr int32_t kNameVersion = 57;
// Shorter horizontal directions have no heading to turn the arrow to.
constexpr float kMinDirectionSquared = 1e-12f;
constexpr int32_t kLastArrowPass = 28;

// A missing HUDEnabled setting counts as 1, so the HUD shows by default.
bool HudEnabled(const krGameServices& game)
{
    return game.GetSettings().Get(u"HUDEnabled").GetInt(1) != 0;
}

// Scales by a fast approximate inverse square root, so the result is only close to unit length.
krVertex FastNormalised(const krVertex& v)
{
    return v * krFastInverseSqrt(v.LengthSquared());
}

// Goes through an orientation matrix built from the direction to get the matching quaternion.
krQuaternion QuaternionOfDirection(const krVertex& direction)
{
    krQuaternion q;
    q.FromMatrix(OrientationFromDirection(direction));
    return q;
}
} // namespace

void krHUDLink::DeclareMessages(krMessageDeclarer<krHUDLink>& messages)
{
    messages.Handle<krGameReset, &krHUDLink::OnGameReset>();
    messages.Handle<krTriggerPreCache, &krHUDLink::OnPreCache>();
    messages.Handle<krTriggerReset, &krHUDLink::OnTriggerReset>();
    messages.Handle<krTriggerMessage, &krHUDLink::OnTriggerMessage>();
    messages.Handle<krRender, &krHUDLink::OnRender>();
    messages.Handle<krMenuColor, &krHUDLink::GetMenuColor>();
    messages.Handle<krMenuText, &krHUDLink::GetMenuText>();
    messages.Handle<krMenuImage, &krHUDLink::GetMenuImage>();
}

krHUDLink::krHUDLink() = default;

krHUDLink::~krHUDLink()
{
    // Both registrations are undone here as well, so a destroyed node leaves no menu function or
    // map entry pointing at it.
    UnregisterMenuFuncByName(name);
    if (onMap) onMap->RemoveLink(this);
}

template <class Fields> void krHUDLink::ListFields(Fields& fields)
{
    fields.String(image);
    fields.RGBA(color);
    fields.Int32(kind);
    fields.Int32(mode);
    fields.String(name, kNameVersion);
    fields.References(targetLinks);
}

void krHUDLink::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krHUDLink::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krHUDLink::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    active = 1;
    // Without target links each firing appends its instigator, so repeated firings build up the
    // list, repeats included. With links, the list is replaced by them each time.
    if (targetLinks.empty())
        targets.push_back(instigator);
    else
        targets = targetLinks;
    if (kind == kCustom)
        RegisterMenuFuncAs(this, name);
    else if (kind == kMap)
    {
        if (krHUDMapLinks* map = krHUDMapLinks::Find(GetOwnerScene())) map->AddLink(this);
    }
    Fire(false);
}

void krHUDLink::OnTriggerReset()
{
    active = 0;
    if (kind == kCustom)
        UnregisterMenuFuncByName(name);
    else if (kind == kMap)
    {
        if (krHUDMapLinks* map = krHUDMapLinks::Find(GetOwnerScene())) map->RemoveLink(this);
    }
}

void krHUDLink::OnGameReset()
{
    UnregisterMenuFuncByName(name);
}

void krHUDLink::OnPreCache()
{
    if (kind == kArrow)
    {
        // A second pre-cache keeps the arrow it has.
        if (arrowMesh) return;
        arrowMesh = std::make_unique<krMesh>(krString(u"Models\\Arrow.KRM"));
        arrowMesh->SetParent(context ? context->GetWorldParams() : nullptr);
        return;
    }
    // Non-arrow kinds load the image texture instead; an empty name or no video device leaves the
    // texture as it was.
    krVideo* video = Game().GetVideo();
    if (!image.IsEmpty() && video) texture.Reset(video->LoadTexture(image));
}

void krHUDLink::OnRender(const krRenderContext& render)
{
    if (!active || !HudEnabled(Game())) return;
    if (render.pass == kTextPass)
        DrawTexts();
    else if (render.pass == kArrowPass && kind == kArrow && !targets.empty() && render.camera)
        DrawArrow(*render.camera);
}

void krHUDLink::DrawTexts()
{
    krSpriteRenderer* sprites = Game().GetSpriteRenderer();
    if (!sprites) return;
    // Positions below are on the 800 x 600 grid. The resolution is cleared at the end for every
    // kind, so the set and clear always pair up.
    sprites->SetVirtualResolution(kGridWidth, kGridHeight);
    if (kind == kSpace1 || kind == kSpace2)
    {
        krScene* scene = GetOwnerScene();
        for (size_t i = 0; i < targets.size(); ++i)
        {
            krMessageReceiver* target = krScene::GetEntity(scene, targets[i]);
            krTriggerTextData request;
            request.format = mode;
            // A target that is gone or gives no text for the requested format is skipped.
            if (!target || krSendMessage<krTriggerText>(*target, request) == 0) continue;
            // A font that is not found gives width 0, so the text starts at the margin alone.
            krFont* font = krFontSystem::Global().FindFontByText(u"BigFontHUD");
            float position[2];
            TextPosition(kind, font ? font->MeasureWidth(request.text, kMeasureLimit) : 0.0f, position);
            sprites->DrawTextEx(request.text, font, kTextLayout, position, kTextAnchor, &krColor::White,
                                GetSpriteAlphaShader());
        }
    }
    sprites->ClearVirtualResolution();
}

void krHUDLink::TextPosition(int32_t kind, float width, float position[2])
{
    // For example, a 200-wide text in slot kSpace2 starts at x = -210, y = 60; any kind other than
    // kSpace2 uses the top slot at 10.
    position[0] = -(width + kTextMargin);
    position[1] = kSlotTop[kind == kSpace2 ? 1 : 0];
}

std::optional<krVertex> krHUDLink::NearestTarget(const krVertex& from)
{
    krScene* scene = GetOwnerScene();
    float best = std::numeric_limits<float>::max();
    std::optional<krVertex> nearest;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        // Each stored id may stand for several entities, so it is expanded to its trigger targets
        // first.
        for (int32_t id : TriggerTargetsOf(scene, targets[i]))
        {
            krMessageReceiver* entity = krScene::GetEntity(scene, id);
            krTargetMessageData record;
            // Entities reporting zero health are passed over. Squared distances are compared,
            // which keeps the order without a square root.
            if (!entity || krSendMessage<krTargetMessage>(*entity, record) == 0 || record.health == 0.0f)
                continue;
            const float distance = DistanceSquared(from, record.position);
            if (distance < best)
            {
                best = distance;
                nearest = record.position;
            }
        }
    }
    return nearest;
}

std::optional<krMatrix34> krHUDLink::ArrowPlacement(const krPropertyTable& settings, const krCamera& camera,
                                                    const krVertex& target)
{
    // Only the horizontal direction from target to camera counts; height is dropped.
    const krVertex toCamera{camera.position.x - target.x, 0.0f, camera.position.z - target.z};
    if (toCamera.LengthSquared() < kMinDirectionSquared) return std::nullopt;
    const krQuaternion& q = camera.orientation;
    // The camera's forward direction, taken from the quaternion's rotation terms with the vertical
    // part set to zero.
    const krVertex forward{2.0f * (q.x * q.z + q.y * q.w), 0.0f, 1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
    // The arrow's turn combines the camera's heading with the heading toward the camera.
    const krQuaternion turn =
        QuaternionOfDirection(FastNormalised(forward)) * QuaternionOfDirection(FastNormalised(toCamera));
    // The offset comes from settings, with defaults when a key is absent.
    const krVertex offset{settings.Get(u"ArrowOffsetX").GetFloat(-1100.0f),
                          settings.Get(u"ArrowOffsetY").GetFloat(800.0f),
                          settings.Get(u"ArrowOffsetZ").GetFloat(-3000.0f)};
    return krMatrix34::FromRotation(turn.ToMatrix(), offset);
}

void krHUDLink::DrawArrow(const krCamera& camera)
{
    krShaderParams* params = context ? context->GetWorldParams() : nullptr;
    if (!arrowMesh || !params) return;
    const std::optional<krVertex> nearest = NearestTarget(camera.position);
    if (!nearest) return;
    const std::optional<krMatrix34> placement = ArrowPlacement(Game().GetSettings(), camera, *nearest);
    if (!placement) return;

    // A separate camera, with its own clip range and the rendering camera's viewport and field of
    // view, supplies the arrow's view and projection.
    krCamera local;
    local.SetNearClip(0.01f);
    local.SetFarClip(5000.0f);
    local.SetFov(45.0f * std::numbers::pi_v<float> / 180.0f);
    local.SetViewport(camera.viewport);
    local.SetFov(camera.fov);
    local.Update();
    const krCameraConstants constants = krCameraConstants::From(local);
    // Shader parameter ids are looked up once and kept for later frames.
    static const uint32_t view = krShaderParams::IdOf(krString(u"View"));
    static const uint32_t proj = krShaderParams::IdOf(krString(u"Proj"));
    static const uint32_t viewProj = krShaderParams::IdOf(krString(u"ViewProj"));
    // The three values are pushed over the world's and popped after drawing, so later drawing gets
    // the world camera back.
    params->PushValue48(view, constants.view.m);
    params->PushMatrix44(proj, &constants.proj.m[0][0]);
    params->PushMatrix44(viewProj, &constants.viewProj.m[0][0]);
    // Draws the mesh in each pass from 0 to 28, 29 in all.
    for (int32_t pass = 0; pass <= kLastArrowPass; ++pass)
        arrowMesh->DrawOne(*placement, pass, 0);
    params->PopValue(view);
    params->PopValue(proj);
    params->PopValue(viewProj);
}

void krHUDLink::GetMenuColor(krMenuColorData& record)
{
    record.colour[0] = color.r;
    record.colour[1] = color.g;
    record.colour[2] = color.b;
    record.colour[3] = color.a;
}

void krHUDLink::GetMenuText(krMenuTextData& record)
{
    // The key is copied before the loop because the record's text is overwritten by each fill.
    // Every answering target fills from the same key, and the last one wins.
    const krString key = record.text;
    krScene* scene = GetOwnerScene();
    krTriggerTextData request;
    request.format = mode;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        krMessageReceiver* target = krScene::GetEntity(scene, targets[i]);
        if (target && krSendMessage<krTriggerText>(*target, request) != 0)
            record.text = FillFirstText(GetLanguageText(key), request.text);
    }
}

void krHUDLink::GetMenuImage(krMenuImageData& record)
{
    krVideo* video = Game().GetVideo();
    // Without a loaded texture a fallback texture is loaded; once it loads, later requests reuse
    // it.
    if (!texture.Get() && video) texture.Reset(video->LoadTexture(krString(u"MissingHUDMap.krt")));
    record.texture = texture.Get();
}
