// How a checkpoint is seen: its gate in the views of the local players racing
// through it, and the editor's drawing of its sphere and pass box.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krBoxTransform.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/camera/krEntityCamera.h"
#include "game/modes/krCheckpoint.h"

#include <array>

void krCheckpoint::OnVisTest(krVisTest& test)
{
    // A gate that is neither always visible nor wanted by a local racing car is hidden outright.
    // Otherwise it is visible when the camera sees the model's box placed in the gate frame, and
    // failing that only under a nonzero ShowNewPath setting.
    if (!alwaysVisible && !HasLocalRacingCar())
    {
        test.visible = 0;
        return;
    }
    if (gateMesh && gateMesh->GetMesh() && test.camera)
    {
        const krMatrix34 frame = krMatrix34::FromRotation(rotation.ToMatrix(), position);
        if (test.camera->IsBoxVisible(TransformBox(gateMesh->GetMesh()->GetBounds(), frame)))
        {
            test.visible = 1;
            return;
        }
    }
    const krProperty& showPath = Game().GetSettings().Get(u"ShowNewPath");
    test.visible = showPath.IsPresent() && showPath.GetInt(0) != 0 ? 1 : 0;
}

void krCheckpoint::OnRender(const krRenderContext& render)
{
    if (!gateMesh || !context) return;
    // The gate is drawn only in the camera of a local player whose car it is active for; returning
    // after one draw keeps a car listed twice from drawing it twice.
    for (const int32_t id : activeCars)
    {
        const int32_t slot = context->FindPlayerByCar(id);
        if (slot < 0) continue;
        const krCamera* camera = context->GetPlayerCamera(slot);
        if (camera && camera == render.camera)
        {
            gateMesh->OnRender(render, nullptr);
            return;
        }
    }
}

void krCheckpoint::OnTriggerRender(const krTriggerRenderData& pass)
{
    krVideo* video = Game().GetVideo();
    if (!video) return;
    krShaderParams* world = context ? context->GetWorldParams() : nullptr;
    if (!editorGate || !editorGateName.Equals(meshName))
    {
        editorGate = std::make_unique<krMesh>(meshName);
        editorGateName = meshName;
    }
    krMesh* gate = editorGate.get();
    gate->SetParent(world);
    // Size -1 takes the size from the model's box: half extents hx 3 and hz 4 give 3 x 5 = 15.
    const float s = size == -1.0f ? SizeOfModel(gate->GetBounds()) : size;
    const krMatrix33 r = rotation.ToMatrix();
    krMatrix34 scaled = krMatrix34::FromRotation(r, position);
    // Scaling only the rotation part scales the unit sphere by s around the gate's position,
    // leaving the translation alone.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            scaled.m[row][column] *= s;
    if (!editorSphere) editorSphere = std::make_unique<krMesh>(krString(u"Models\\UnitSphere.KRM"));
    krMesh* sphere = editorSphere.get();
    sphere->SetParent(world);
    sphere->DrawOne(scaled, pass.pass, pass.style);

    const krVertex half{s / 2.0f, s / 2.0f, kPassHalfDepth, 0.0f};
    std::array<krVertex, 8> corners;
    for (int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of i pick the signs of x, y and z: corner 5 is (+s/2, -s/2, +75).
        const krVertex local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                             (i & 4) ? half.z : -half.z, 0.0f};
        // r * local + position undoes the gate frame's R^T (p - position).
        corners[size_t(i)] = r * local + position;
    }
    // Each corner draws only the edges where its bit is clear, so all 12 edges of the box are
    // drawn once each.
    const krColor blue{0.0f, 0.0f, 1.0f, 1.0f};
    // Corners one bit apart share an edge.
    for (int i = 0; i < 8; ++i)
        for (const int bit : {1, 2, 4})
            if (!(i & bit)) video->DrawLine(corners[size_t(i)], corners[size_t(i | bit)], blue);
}
