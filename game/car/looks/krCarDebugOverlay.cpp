/*
 * Draws the car's debug views, each shown only while its switch in the game settings is present
 * and nonzero. DrawCarDebugLabels draws the dents and the HP and velocity labels at the car's
 * screen position. DrawCarDebugOverlays draws the text readout column and, when there is a video
 * device, the body, wheel and damage lines, the trunk's triangles culled against the camera, and
 * the nearest segment of the off-route track. The text builders return lists of krCarDebugText
 * that DrawTexts renders with the default font. The trunk view refills line buffers that the
 * caller owns.
 */
#include "game/car/looks/krCarDebugOverlay.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/fonts/krFontSystem.h"
#include "engine/physics/world/krJoint.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"
#include "game/camera/krCamera.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"
#include "game/roadnets/krNetNode.h"

#include <array>
#include <span>

namespace
{
// The render pass number that IsCarOverlayPass accepts, together with style 0.
constexpr int32_t kOverlayPass = 28;
// The readout's first line also starts at this value as its y, so successive lines sit at y 12,
// 32, 52 and so on.
constexpr float kReadoutX = 12.0f;
constexpr float kReadoutLine = 20.0f;
// The readout lists the engine at full throttle for every gear from 0 up to this one, which makes
// seven lines.
constexpr int32_t kHighestGear = 6;
// The heading line of a wheel is this long.
constexpr float kHeadingLength = 20.0f;
// A track line offers its node pairs only when it has more nodes than this.
constexpr size_t kShortestTrackLine = 5;
// Starting squared distance for the nearest-segment search; any qualifying segment replaces it.
constexpr float kNoPathSegment = 1e13f;

// The frame that dents and trunk vertices are stored in: the body's transform moved by the car's
// model offset.
krMatrix34 ModelFrame(const krNewCar& car)
{
    krMatrix34 frame = car.Body().GetTransform();
    TranslateLocal(frame, car.ModelOffset());
    return frame;
}

// Without a sprite renderer nothing is drawn. The font is looked up again on every call.
void DrawTexts(krSpriteRenderer* sprites, const std::vector<krCarDebugText>& texts)
{
    if (!sprites) return;
    krFont* font = krFontSystem::Global().FindFontByText(u"DefaultFont");
    for (const krCarDebugText& text : texts)
        sprites->DrawText(text.text, font, text.position, text.colour, GetSpriteAlphaShader());
}

// The caller passes scratch arrays. edges holds 12 pairs of corner indices, which is why the loop
// steps by two through 24 entries, and corners keeps the box's corners for the caller to reuse
// afterwards.
void DrawBoxEdges(krVideo& video, const krBoxGeometry& box, const krColor& colour,
                  std::array<krVertex, 8>& corners, std::array<int32_t, 24>& edges)
{
    box.GetCorners(corners, edges);
    for (size_t e = 0; e < 24; e += 2)
        video.DrawLine(corners[size_t(edges[e])], corners[size_t(edges[e + 1])], colour);
}

void DrawDents(krVideo& video, const krNewCar& car)
{
    const krMatrix34 frame = ModelFrame(car);
    // The dent count is clamped to 0..kCarDentCount, so a count outside that range never indexes
    // past the dent array.
    for (int32_t i = 0; i < std::clamp(car.Looks().DeformCount(), 0, kCarDentCount); ++i)
    {
        const krCarDent& dent = car.Looks().Dents()[size_t(i)];
        const krVertex at{dent.position[0], dent.position[1], dent.position[2], 0.0f};
        const krVertex to{at.x + dent.push[0], at.y + dent.push[1], at.z + dent.push[2], 0.0f};
        video.DrawLine(frame.TransformPoint(at), frame.TransformPoint(to), krColor::Yellow);
    }
}

// Draws a yellow line from the body origin to the centre of mass, then the chassis box edges in
// white, with a white line and a yellow line from each edge's first corner to the centre and to
// the origin.
void DrawLines(krVideo& video, const krNewCar& car)
{
    const krMatrix34 body = car.Body().GetTransform();
    const krVertex position = body.GetTranslation();
    const krVertex centre = body.TransformPoint(car.Body().GetCenterOfMass());
    std::array<krVertex, 8> corners;
    std::array<int32_t, 24> edges;
    video.DrawLine(position, centre, krColor::Yellow);
    car.ChassisBox().GetCorners(corners, edges);
    for (size_t e = 0; e < 24; e += 2)
    {
        const krVertex& first = corners[size_t(edges[e])];
        video.DrawLine(first, corners[size_t(edges[e + 1])], krColor::White);
        video.DrawLine(first, centre, krColor::White);
        video.DrawLine(first, position, krColor::Yellow);
    }

    const float moving = car.Body().GetLinearVelocity().Length();
    for (size_t i = 0; i < car.Wheels().size(); ++i)
    {
        const krCarWheel& wheel = car.Wheels()[i];
        // Wheel i is paired with the settings wheel of the same index, so the settings must list
        // at least as many wheels as the car has.
        const krWheelSettings& settings = car.Settings()->Wheels[i];
        krVertex p;
        krVertex d;
        wheel.ray->Get(p, d);
        const auto along = [&](float length) { return p + Scaled(d, length); };
        video.DrawLine(p, along(wheel.ray->GetLength()), krColor::Blue);
        video.DrawLine(p, along(settings.SuspensionCenter), krColor::Red);
        // Along each wheel's ray, blue runs the full ray length, red reaches the suspension centre
        // and green reaches the current compression.
        video.DrawLine(p, along(wheel.compression), krColor::Green);
        krMatrix34 heading = body;
        // The cyan heading turns the body frame by the steer value times the lock at the current
        // speed, then runs 20 units along negative local Z.
        TurnLocal(heading, krVertex::UnitY, car.Aids().SteerValue() * SteerLock(settings, moving));
        video.DrawLine(p, p - Scaled(heading.GetRotation().GetColumn(2), kHeadingLength), krColor::Cyan);
    }

    for (const krDamageObjectState& part : car.DamageObjects())
    {
        if (!part.geometry) continue;
        DrawBoxEdges(video, *part.geometry, krColor::Magenta, corners, edges);
        const krJoint* joint = part.joint.get();
        // Only hinge and universal joints get anchor lines. These link every even-numbered edge
        // entry's corner to both anchors, using the corners DrawBoxEdges left behind.
        if (!joint || !(krJoint::IsHinge(joint) || krJoint::IsUniversal(joint))) continue;
        krVertex anchors[2];
        joint->GetAnchors(anchors[0], anchors[1]);
        for (size_t e = 0; e < 24; e += 2)
            for (const krVertex& anchor : anchors)
                video.DrawLine(corners[size_t(edges[e])], anchor, krColor::Magenta);
    }
}

// Triangles that may be in view, as lines in one draw.
void DrawTrunk(krVideo& video, const krNewCar& car, const krCamera* camera, krCarTrunkLines& lines)
{
    std::vector<krVertex>& positions = lines.positions;
    std::vector<uint32_t>& indices = lines.indices;
    std::vector<krVertex>& corners = lines.corners;
    // The buffers are cleared here but their capacity is kept for the next frame.
    positions.clear();
    indices.clear();
    corners.clear();
    const krTriMeshGeometry& trunk = *car.TrunkGeometry();
    const krMatrix34 frame = ModelFrame(car);
    for (const krVertex& v : trunk.GetVertices())
        corners.push_back(frame.TransformPoint(v));
    for (const krMeshTriangle& triangle : trunk.GetIndices())
    {
        krVertex at[3];
        bool known = true;
        for (size_t c = 0; c < 3; ++c)
        {
            const size_t index = size_t(triangle.index[c]);
            known = known && index < corners.size();
            if (known) at[c] = corners[index];
        }
        // A triangle with an index past the vertex count is skipped.
        if (!known) continue;
        // The bounding sphere is the centroid plus the farthest corner distance. It is culled when
        // it lies wholly behind one of the six planes; with radius 2, a signed distance of -1.5
        // keeps the triangle and -2.5 culls it. With no camera every triangle is kept.
        const krVertex middle = Scaled(at[0] + at[1] + at[2], 1.0f / 3.0f);
        float radius = 0.0f;
        for (const krVertex& corner : at)
            radius = std::max(radius, (corner - middle).Length());
        bool inside = true;
        for (int32_t plane = 0; camera && inside && plane < 6; ++plane)
            inside = Dot(camera->planes[plane].normal, middle) - camera->planes[plane].distance > -radius;
        if (!inside) continue;
        // Each kept triangle gets its own three positions and three edges. With first at 9, the
        // index pairs are 9-10, 10-11 and 11-9.
        const uint32_t first = uint32_t(positions.size());
        positions.insert(positions.end(), at, at + 3);
        for (uint32_t edge = 0; edge < 3; ++edge)
            indices.insert(indices.end(), {first + edge, first + (edge + 1) % 3});
    }
    if (indices.empty()) return;
    video.DrawUserIndexed(indices.data(), {0, int32_t(indices.size())}, positions.data(),
                          {0, int32_t(positions.size())}, krColor::White, krLineList);
}

void DrawPath(krVideo& video, const krNewCar& car)
{
    const krCarTrackLines& track = *car.Race().OffRouteTrack();
    float nearest = kNoPathSegment;
    size_t nearestLine = 0;
    size_t nearestNode = 0;
    for (size_t l = 0; l < track.size(); ++l)
    {
        const std::vector<const krNetNode*>& line = track[l];
        // Lines of five nodes or fewer are skipped. Within a line, j stops five short of the end,
        // so an eight-node line offers only segments 0-1, 1-2 and 2-3.
        if (line.size() <= kShortestTrackLine) continue;
        for (size_t j = 0; j + kShortestTrackLine < line.size(); ++j)
        {
            const krNetNode* a = line[j];
            const krNetNode* b = line[j + 1];
            if (!a || !b || !a->Enabled || !b->Enabled) continue;
            video.DrawLine(a->Position, b->Position, krColor::White);
            // Segments are compared by squared distance to the takeoff position.
            const float distance = SegmentDistanceSquared(car.TakeoffPosition(), a->Position, b->Position);
            if (distance < nearest)
            {
                nearest = distance;
                nearestLine = l;
                nearestNode = j;
            }
        }
    }
    if (nearestLine >= track.size()) return;
    const std::vector<const krNetNode*>& line = track[nearestLine];
    if (nearestNode + 3 >= line.size() || !line[nearestNode] || !line[nearestNode + 3]) return;
    // Blue runs from the nearest node to the node three ahead of it, and red runs from the body to
    // the nearest node.
    video.DrawLine(line[nearestNode]->Position, line[nearestNode + 3]->Position, krColor::Blue);
    video.DrawLine(car.Body().GetPosition(), line[nearestNode]->Position, krColor::Red);
}
} // namespace

bool IsCarOverlayPass(const krRenderContext& render)
{
    return render.pass == kOverlayPass && render.style == 0;
}

bool IsCarDebugSwitchOn(const krNewCar& car, const char16_t* name)
{
    const krProperty& variable = car.Game().GetSettings().Get(name);
    // An absent variable or a value of zero both leave the switch off.
    return variable.IsPresent() && variable.GetInt(0) != 0;
}

std::vector<krCarDebugText> CarLabelTexts(const krNewCar& car, const krCamera& camera)
{
    std::vector<krCarDebugText> texts;
    float at[2];
    camera.ProjectToScreen(at, car.Body().GetPosition());
    // Both labels use the same projected point, with no offset between them.
    const auto add = [&](krString text, const krColor& colour) {
        texts.push_back({text, {at[0], at[1]}, colour});
    };
    if (IsCarDebugSwitchOn(car, u"ShowHP"))
        add(krString::Format(u"HP: %.f", double(car.Condition().Health())),
            car.Condition().Invulnerable() ? krColor::Red : krColor::Green);
    if (IsCarDebugSwitchOn(car, u"ShowVelocity"))
        add(krString::Format(u"Velocity: %.f", double(car.Body().GetLinearVelocity().Length())),
            krColor::White);
    return texts;
}

std::vector<krCarDebugText> CarReadoutTexts(const krNewCar& car)
{
    std::vector<krCarDebugText> texts;
    float y = kReadoutX;
    const auto add = [&](krString text)
    {
        texts.push_back({text, {kReadoutX, y}, krColor::White});
        y += kReadoutLine;
    };
    // Derives the RPM from the forward speed and the gear, the torque from the RPM, and the force
    // from the torque, gear and throttle. Any leading arguments are formatted before these three
    // numbers.
    const auto engine = [&car](int32_t gear, float throttle, const char16_t* format, auto... first)
    {
        const float rpm = car.GetEngineRpm(car.ForwardSpeed(), gear);
        const float torque = car.GetTorque(rpm);
        const float force = car.GetDriveForce(torque, gear, throttle);
        return krString::Format(format, first..., double(rpm), double(torque), double(force));
    };
    add(krString::Format(u"Speed = %.2fKM/h", double(car.ForwardSpeed() * kKmhPerUnit)));
    add(krString::Format(u"HP = %.2f", double(car.Condition().Health())));
    add(engine(car.Inputs().Controls().Gear, car.Aids().ThrottleValue(),
               u"RPM = %.2f - Torque = %.2f - Force = %.2f"));
    add(krString::Format(u"Gear = %d", car.Inputs().Controls().Gear));
    for (int32_t gear = 0; gear <= kHighestGear; ++gear)
        add(engine(gear, 1.0f, u"RPM%d = %.2f - Torque = %.2f - Force = %.2f", gear));
    for (size_t i = 0; i < car.Wheels().size(); ++i)
        add(krString::Format(u"WheelT%d = %.2f", int32_t(i), double(car.Wheels()[i].compression)));
    return texts;
}

void DrawCarDebugLabels(const krNewCar& car, const krRenderContext& render)
{
    krVideo* video = car.Game().GetVideo();
    // Dents need both the video device and ShowDeform; the labels need only a render camera.
    if (video && IsCarDebugSwitchOn(car, u"ShowDeform")) DrawDents(*video, car);
    if (render.camera) DrawTexts(car.Game().GetSpriteRenderer(), CarLabelTexts(car, *render.camera));
}

void DrawCarDebugOverlays(const krNewCar& car, const krRenderContext& render, krCarTrunkLines& trunkLines)
{
    // The text readout is drawn even when there is no video device; the line views below it are
    // not.
    if (IsCarDebugSwitchOn(car, u"ShowText")) DrawTexts(car.Game().GetSpriteRenderer(), CarReadoutTexts(car));
    krVideo* video = car.Game().GetVideo();
    if (!video) return;
    if (IsCarDebugSwitchOn(car, u"ShowLines")) DrawLines(*video, car);
    // The trunk view needs both HasTrunk and trunk geometry, and the path view needs an off-route
    // track.
    if (IsCarDebugSwitchOn(car, u"ShowTrunk") && car.HasTrunk() && car.TrunkGeometry())
        DrawTrunk(*video, car, render.camera, trunkLines);
    if (IsCarDebugSwitchOn(car, u"ShowPath") && car.Race().OffRouteTrack()) DrawPath(*video, car);
}
