/*
 * Projects the level map and its markers for the HUD's menu items. The map item's drawing is
 * bracketed: OnBeginRender reads the item's placement, stores MapPosX, MapPosY, MapWidth and
 * MapHeight and turns the sprite transform around the camera's point on the map, and OnEndRender
 * puts the identity back. OnItems builds one view per call from the player's camera and those
 * stored frame values, so markers placed before any map render use zero frame values. Each view
 * feeds Project, which pulls offsets back to the radar radius and returns pixels and an angle. The
 * gathered markers then drive one child menu item each.
 */
#include "game/hud/krHUDMap.h"

#include "engine/menu/krImageButton.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/messages/krTriggerTargetQuery.h"
#include "game/camera/krEntityCamera.h"
#include "game/hud/krHudFunctionSupport.h"
#include "game/hud/krHudMapBox.h"
#include "game/missions/actions/krHUDLink.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// The reciprocal square root of the quaternion extraction: an estimate from
// the bits, refined twice.
float FastReciprocalSqrt(float value)
{
    const float half = value * 0.5f;
    // An integer estimate built from the float's bits; the value must be positive, which FastSqrt
    // ensures before calling.
    float y = std::bit_cast<float>(0x5F375A86u - (std::bit_cast<uint32_t>(value) >> 1));
    // Each of these two lines is a Newton step for 1/sqrt(x), y(1.5 - x/2·y²), each roughly
    // doubling the correct digits of the estimate.
    y = y * (1.5f - half * y * y);
    y = y * (1.5f - half * y * y);
    return y;
}

float FastSqrt(float value)
{
    // Gives sqrt(value) as value times its reciprocal root; zero, negatives and NaN all fail the
    // test and give 0, so the estimate is never asked for them.
    return value > 0.0f ? value * FastReciprocalSqrt(value) : 0.0f;
}

// The conjugate of the rotation whose matrix has the columns right, up and
// heading for the ground heading (dx, dz), by the largest diagonal.
krQuaternion HeadingConjugate(const krHudHeading& heading)
{
    const float dx = heading.dx;
    const float dz = heading.dz;
    // Rows of the matrix.
    const float r[3][3] = {{dz, 0.0f, dx}, {0.0f, 1.0f, 0.0f}, {-dx, 0.0f, dz}};
    // The trace is 1 + 2·dz, so this branch holds for dz >= -0.5; for heading (0, 1) it is 3, w
    // comes out near 1 and the x, y and z parts are 0.
    const float trace = r[0][0] + r[1][1] + r[2][2];
    krQuaternion q;
    if (trace >= 0.0f)
    {
        // w is half the root of 1 + trace, at least 0.5 here, so the division below never meets
        // zero.
        const float w = FastSqrt(1.0f + trace) * 0.5f;
        const float f = 1.0f / (4.0f * w);
        return {(r[1][2] - r[2][1]) * f, (r[2][0] - r[0][2]) * f, (r[0][1] - r[1][0]) * f, w};
    }
    // Otherwise R11 = 1 is the largest diagonal: the y branch, conjugated.
    const float s = FastSqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2.0f;
    q.y = -0.25f * s;
    q.x = -(r[0][1] + r[1][0]) / s;
    q.z = -(r[1][2] + r[2][1]) / s;
    q.w = (r[0][2] - r[2][0]) / s;
    return q;
}

krQuaternion Multiply(const krQuaternion& a, const krQuaternion& b)
{
    // The Hamilton product a·b in x, y, z, w order: rotating by the result applies b's rotation
    // first, then a's.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// A pixel place; none for a value that is no number, the rest kept in range.
std::optional<int32_t> Pixel(float value)
{
    // NaN has no integer; the clamp keeps the cast inside int32_t's range, so 3e9 becomes 1e9 and
    // the infinities become ±1e9.
    if (std::isnan(value)) return std::nullopt;
    return int32_t(std::clamp(value, -1e9f, 1e9f));
}

krHUDMapPlacing ReadPlacing(const krPropertyTable& properties)
{
    krHUDMapPlacing placing;
    // Absent flags read as 0, which is off; an absent RadarClamp gives the same large radius as
    // the struct's default.
    placing.levelBounds = properties.Get(u"BoundingBox").GetInt(0) != 0;
    placing.fixed = properties.Get(u"FixedPos").GetInt(0) != 0;
    placing.radar = properties.Get(u"RadarClamp").GetFloat(100000000.0f);
    return placing;
}
} // namespace

namespace
{
float AngleFrom(const krQuaternion& conjugate, const krQuaternion& orientation)
{
    // The orientation relative to the map's heading; gx and gz are the ground components of its
    // rotated +z axis.
    const krQuaternion q = Multiply(conjugate, orientation);
    const float gx = 2.0f * (q.x * q.z + q.w * q.y);
    const float gz = 1.0f - 2.0f * q.x * q.x - 2.0f * q.y * q.y;
    const float length = std::sqrt(gx * gx + gz * gz);
    // An axis pointing straight up or down has no ground direction and gets pi; an identity
    // relative rotation gives gx = 0, gz = 1 and angle 0.
    if (length == 0.0f) return std::atan2(0.0f, -1.0f);
    return std::atan2(gx / length, gz / length);
}
} // namespace

float MarkerAngle(const krHudHeading& heading, const krQuaternion& orientation)
{
    // Builds the heading's conjugate on each call; Project instead reuses the one MakeView stored
    // in the view.
    return AngleFrom(HeadingConjugate(heading), orientation);
}

// What every marker of one pass shares: the box, the centre point, the turn
// and the heading's rotation.
struct krHUDMapView
{
    krHudMapBox box;
    float mx = 0.0f;
    float mz = 0.0f;
    krHudMapTurn turn;
    krQuaternion conjugate;
    float identityAngle = 0.0f;
    krHudMapFrame frame;
    float radius = 0.0f;
};

krString krHUDMap::MapTextureName(const krString& levelFile)
{
    const int32_t length = levelFile.Length();
    // The last four characters are dropped, so "Track01.lvl" gives "Track01.KRT".
    const krString base = length <= 4 ? krString() : levelFile.Substring({0, length - 4});
    return krString::Format(u"%ls.KRT", base);
}

krHUDMap::krHUDMap(krRunningGame& game, const krString& levelFile) : game_(game)
{
    // Without a video device the texture stays unset, so OnBeginRender returns early and OnItems
    // builds no view.
    if (krVideo* video = game_.GetVideo()) mapTexture_.Reset(video->LoadTexture(MapTextureName(levelFile)));
}

krHUDMap::~krHUDMap()
{
    // Unregistered here as well as on krSceneDel, which covers a map destroyed while it is still
    // in a scene.
    UnregisterMenuFunc(this);
}

void krHUDMap::OnGameReset()
{
    // Each RemoveLink must take the front link off the list, or this loop does not end.
    while (!GetLinks().empty())
        RemoveLink(GetLinks().front());
}

void krHUDMap::OnSceneAdd()
{
    // The newest level's map serves, whichever map was filed before.
    UnregisterMenuFuncByName(GetClassName());
    RegisterMenuFunc(this);
}

void krHUDMap::OnSceneDel()
{
    UnregisterMenuFunc(this);
}

void krHUDMap::OnImage(krMenuImageData& record)
{
    // Only the pointer is handed out; mapTexture_ keeps the reference.
    record.texture = mapTexture_.Get();
}

void krHUDMap::OnBeginRender(krMenuRenderBracketData& record)
{
    const krPropertyTable& properties = record.properties;
    krMenuImageData image;
    // Asks the virtual OnImage rather than reading mapTexture_, so a derived map that answers
    // another texture is sized and drawn with that one.
    OnImage(image);
    const krEntityCamera* camera = [&]() -> const krEntityCamera*
    {
        const int32_t player = HudPlayerIndex(properties);
        if (player < 0 || player >= game_.GetPlayerSlotCount()) return nullptr;
        return game_.GetPlayerCamera(player);
    }();
    const krHUDMapPlacing placing = ReadPlacing(properties);
    krHudMapBox box;
    krHudMapBox netBox;
    // Any missing piece leaves both the sprite transform and the stored frame values as they were;
    // OnEndRender still resets the transform.
    if (!image.texture || !camera || !LevelMapBox(game_, placing.levelBounds, box) ||
        !LevelMapBox(game_, false, netBox))
        return;
    const float w = image.texture->GetImageWidth();
    const float h = image.texture->GetImageHeight();
    MapPosX = properties.Get(u"PosX").GetFloat(0.0f);
    MapPosY = properties.Get(u"PosY").GetFloat(0.0f);
    // The drawable area is the image less 32 pixels each way, the same margin MapPivot removes;
    // OnItems' views read these four values later.
    MapWidth = w - 32.0f;
    MapHeight = h - 32.0f;
    // A fixed map centres on the net's box and does not turn; otherwise it follows the camera's
    // ground position and heading.
    const float mx = placing.fixed ? netBox.cx : camera->position.x;
    const float mz = placing.fixed ? netBox.cz : camera->position.z;
    const krHudMapTurn turn = MapTurn(HeadingOf(camera->orientation), placing.fixed);
    // The rows carry the pivot, the camera's point on the image, to (PosX, PosY) on screen and
    // turn the image around it.
    SetHudSpriteTransform(MapImageRows(turn, MapPivot(box, mx, mz, w, h), MapPosX, MapPosY).data());
}

void krHUDMap::OnEndRender(krMenuRenderBracketData&)
{
    SetIdentitySpriteTransform();
}

std::optional<krHUDMapView> krHUDMap::MakeView(const krEntityCamera& camera,
                                               const krHUDMapPlacing& placing) const
{
    krHUDMapView view;
    krHudMapBox netBox;
    if (!LevelMapBox(game_, placing.levelBounds, view.box) || !LevelMapBox(game_, false, netBox))
        return std::nullopt;
    const krHudHeading heading = HeadingOf(camera.orientation);
    view.mx = placing.fixed ? netBox.cx : camera.position.x;
    view.mz = placing.fixed ? netBox.cz : camera.position.z;
    view.turn = MapTurn(heading, placing.fixed);
    view.conjugate = HeadingConjugate(heading);
    // Computed once per view: every marker with the identity orientation, such as each link
    // target, shares this angle.
    view.identityAngle = AngleFrom(view.conjugate, krQuaternion::Identity);
    view.frame = {MapPosX, MapPosY, MapWidth, MapHeight};
    // A radius below 0 draws every marker at the centre.
    view.radius = std::max(placing.radar, 0.0f);
    return view;
}

std::optional<krHUDMapMarker> krHUDMap::ProjectMarker(const krEntityCamera& camera, const krVertex& position,
                                                      const krQuaternion& orientation,
                                                      const krHUDMapPlacing& placing) const
{
    const std::optional<krHUDMapView> view = MakeView(camera, placing);
    // A one-off projection; like OnItems it reads the frame values left by the last map render.
    return view ? Project(*view, position, orientation) : std::nullopt;
}

std::optional<krHUDMapMarker> krHUDMap::Project(const krHUDMapView& view, const krVertex& position,
                                                const krQuaternion& orientation)
{
    // None when the box has no extent in x or z or the offset is NaN.
    auto offset = MapOffset(view.box, view.frame, view.turn, view.mx, view.mz, position.x, position.z);
    if (!offset) return std::nullopt;
    auto& [ex, ey] = *offset;
    // A marker far beyond the map overflows the square: its length then
    // comes the slow and exact way.
    const float squared = ex * ex + ey * ey;
    const float length = std::isfinite(squared) ? std::sqrt(squared) : std::hypot(ex, ey);
    // Offsets past the radar radius are pulled back along their own line: (30, 40) has length 50,
    // and with radius 25 the scale 0.5 gives (15, 20).
    if (length > view.radius)
    {
        const float scale = view.radius * (1.0f / length);
        ex *= scale;
        ey *= scale;
    }
    // The offset is taken from the frame's position, the screen point where the camera's place on
    // the map is drawn.
    const std::optional<int32_t> x = Pixel(view.frame.posX + ex);
    const std::optional<int32_t> y = Pixel(view.frame.posY + ey);
    if (!x || !y) return std::nullopt;
    krHUDMapMarker marker;
    marker.x = *x;
    marker.y = *y;
    // An exact identity skips the quaternion work and uses the view's stored angle.
    const bool identity =
        orientation.x == 0.0f && orientation.y == 0.0f && orientation.z == 0.0f && orientation.w == 1.0f;
    marker.angle = identity ? view.identityAngle : AngleFrom(view.conjugate, orientation);
    return marker;
}

void krHUDMap::CollectLinkMarkers(const krHUDMapView& view)
{
    krScene* scene = GetOwnerScene();
    krTriggerTargets ids;
    // By index and by id, the link looked for again before each target: a
    // target or a link may go while it is asked.
    for (size_t l = 0; l < GetLinks().size(); ++l)
    {
        const krHUDLink* link = GetLinks()[l];
        for (size_t t = 0; l < GetLinks().size() && GetLinks()[l] == link && t < link->targets.size(); ++t)
        {
            krMessageReceiver* node = krScene::GetEntity(scene, link->targets[t]);
            if (!node) continue;
            const krColor colour = link->color;
            krTexture* image = link->texture.Get();
            // Cleared for each target node so each node's answer starts from an empty list.
            ids.clear();
            krSendMessage<krGetTriggerTarget>(*node, ids);
            for (int32_t target : ids)
            {
                krMessageReceiver* entity = krScene::GetEntity(scene, target);
                krTargetMessageData answer;
                // Skips ids with no entity, with no krTargetMessage answer, or with zero health.
                if (!entity || !krSendMessage<krTargetMessage>(*entity, answer) || answer.health == 0.0f)
                    continue;
                // Only the ground position counts: the marker's height is 0 and its orientation
                // the identity.
                const krVertex at{answer.position.x, 0.0f, answer.position.z, 0.0f};
                if (auto marker = Project(view, at, krQuaternion::Identity))
                {
                    marker->image = image;
                    marker->colour = colour;
                    markers_.push_back(*marker);
                }
            }
        }
    }
}

void krHUDMap::CollectEntityMarkers(const krHUDMapView& view, int32_t player)
{
    // By index: an owner may take its entity off while it is asked.
    for (size_t i = 0; i < GetShownIds().size(); ++i)
    {
        krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), GetShownIds()[i]);
        krHUDMarkerData answer;
        // Set before asking so the entity can describe its marker for this player.
        answer.playerIndex = player;
        // An entity that gives no texture has no marker.
        if (!entity || !krSendMessage<krGetHUDData>(*entity, answer) || !answer.texture) continue;
        if (auto marker = Project(view, answer.position, answer.orientation))
        {
            marker->image = answer.texture;
            marker->colour = answer.colour;
            markers_.push_back(*marker);
        }
    }
}

void krHUDMap::OnItems(const krMenuItemUpdateItemsData& record)
{
    const krPropertyTable& properties = record.properties;
    const int32_t player = HudPlayerIndex(properties);
    // Markers are rebuilt on every call; with no camera, no map texture or no map box the list
    // stays empty and every child is removed below.
    markers_.clear();
    const krHUDMapPlacing placing = ReadPlacing(properties);
    // An index outside the player slots gives no camera rather than asking the game.
    const krEntityCamera* camera =
        player >= 0 && player < game_.GetPlayerSlotCount() ? game_.GetPlayerCamera(player) : nullptr;
    const std::optional<krHUDMapView> view =
        camera && mapTexture_.Get() ? MakeView(*camera, placing) : std::nullopt;
    if (view)
    {
        CollectLinkMarkers(*view);
        CollectEntityMarkers(*view, player);
    }
    if (!record.list) return;
    std::vector<std::unique_ptr<krGameMenuItem>>& children = *record.list;
    // Trimmed first, so from here children never outnumber markers and markers_[i] below is always
    // in range.
    while (children.size() > markers_.size())
        children.pop_back();
    const krString templateName = properties.Get(u"Template").GetValue();
    while (children.size() < markers_.size())
    {
        std::unique_ptr<krGameMenuItem> child = ReadMenuTemplate(templateName);
        // A template that fails to read stops the growth; the remaining markers then have no child
        // this call.
        if (!child) break;
        children.push_back(std::move(child));
    }
    for (size_t i = 0; i < children.size(); ++i)
    {
        const krHUDMapMarker& marker = markers_[i];
        krGameMenuItem& child = *children[i];
        child.x = float(marker.x);
        child.y = float(marker.y);
        // Any button child takes the marker's colour; image buttons also take its image and angle
        // below.
        if (auto* button = dynamic_cast<krButton*>(&child)) button->SetColorImmediate(marker.colour);
        if (auto* image = dynamic_cast<krImageButton*>(&child))
        {
            // The child's own handle: it may outlive the map and its texture.
            // A kind without handles of its own is not handed over.
            krTexture* handle = marker.image ? marker.image->Clone() : nullptr;
            image->images[0].Reset(handle != marker.image ? handle : nullptr);
            image->rotation = marker.angle;
        }
    }
}
