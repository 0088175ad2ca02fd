// The driver drawn in a render pass: in its car's seat or at the ragdoll's
// pose, with the collision boxes and joints as debug lines when "ShowLines"
// asks; and the driver's answers to the camera's mode requests.
#include "engine/core/config/krPropertyTable.h"
#include "engine/mesh/krSkeleton.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/car/krNewCar.h"
#include "game/characters/krAnimatedDriver.h"

namespace
{
// The overlay pass of the world's passes, in its first variant.
constexpr int32_t kDebugLinePass = 20;
// An axis line runs this many times the axis from its anchor.
constexpr float kAxisLineLength = 4.0f;
const krColor kBoxColour{1.0f, 0.0f, 1.0f, 1.0f};
const krColor kAnchorColour{1.0f, 0.0f, 0.0f, 1.0f};
const krColor kAxisColours[3] = {
    {1.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 1.0f}};

bool VariableSet(const krPropertyTable& settings, const char16_t* name)
{
    const krProperty& variable = settings.Get(name);
    return variable.IsPresent() && variable.GetInt(0) != 0;
}

void DrawAxis(krVideo& video, const krVertex& anchor, const krVertex& axis, int which)
{
    video.DrawLine(anchor, anchor + axis * kAxisLineLength, kAxisColours[which]);
}

// The camera's blend for a target standing still.
float StandingBlend(const krCamMode& settings)
{
    if (settings.Vel0 >= 0.0f) return 0.0f;
    if (settings.Vel1 <= 0.0f) return 1.0f;
    return (0.0f - settings.Vel0) / (settings.Vel1 - settings.Vel0);
}
} // namespace

void krAnimatedDriver::OnRender(const krRenderContext& render)
{
    if (render.viewOwnerId != 0) return;
    if (render.shadowTag != 0 && !launched && !VariableSet(game.GetSettings(), u"ShadowQuality")) return;
    if (!launched)
    {
        const krNewCar* car = Car();
        if (car && car->IsGhostBlinkHidden()) return;
    }
    const krMatrix34 world = launched ? krMatrix34::Identity : GetSeatTransform();
    if (render.pass == kDebugLinePass && render.style == 0 && VariableSet(game.GetSettings(), u"ShowLines"))
        DrawDebugLines(world);
    if (!skeleton || hidden) return;
    krMeshInterface* mesh = skeleton->GetMesh();
    if (mesh && (mesh->GetStyleMask(render.style) & render.passBit) != 0)
        skeleton->Draw(world, render.pass, render.style);
}

void krAnimatedDriver::DrawDebugLines(const krMatrix34& world) const
{
    krVideo* video = game.GetVideo();
    if (!video) return;
    if (skeleton) skeleton->DrawBones(skeleton->GetRootBone(), world, 0, *video);
    for (const krRagdollBone& bone : definition.bones)
    {
        if (!bone.geometry) continue;
        krVertex corners[8];
        int32_t edges[24];
        bone.geometry->GetCorners(corners, edges);
        for (int e = 0; e < 24; e += 2)
            video->DrawLine(corners[edges[e]], corners[edges[e + 1]], kBoxColour);
    }
    for (const krRagdollJoint& joint : definition.joints)
    {
        if (joint.ballJoint)
            video->DrawLine(joint.ballJoint->GetAnchor(0), joint.ballJoint->GetAnchor(1), kAnchorColour);
        if (joint.hingeJoint)
        {
            const krVertex anchor = joint.hingeJoint->GetAnchor(0);
            video->DrawLine(anchor, joint.hingeJoint->GetAnchor(1), kAnchorColour);
            DrawAxis(*video, anchor, joint.hingeJoint->GetAxis(), 0);
        }
        if (joint.universalJoint)
        {
            const krVertex anchor = joint.universalJoint->GetAnchor(0);
            video->DrawLine(anchor, joint.universalJoint->GetAnchor(1), kAnchorColour);
            for (int axis = 0; axis < 2; ++axis)
                DrawAxis(*video, anchor, joint.universalJoint->GetAxis(axis), axis);
        }
        // A motor has no anchor of its own: its axes start at the ball joint's.
        if (joint.motorJoint && joint.ballJoint)
            for (int axis = 0; axis < 3; ++axis)
                DrawAxis(*video, joint.ballJoint->GetAnchor(0), joint.motorJoint->GetAxis(axis), axis);
    }
}

void krAnimatedDriver::OnCamMode(krCamMode& answer)
{
    if (cameraModes.empty() || answer.mode < 0) return;
    const size_t index = size_t(answer.mode) % cameraModes.size();
    answer = cameraModes[index];
    answer.blend = StandingBlend(answer);
    answer.shock = 0.0f;
    answer.rumble = 1.0f;
}

void krAnimatedDriver::OnCamEdit(krCamEditData& answer)
{
    if (answer.index < 0 || size_t(answer.index) >= cameraModes.size()) return;
    answer.settings = &cameraModes[size_t(answer.index)];
}
