/*
 * Builds a ball hung from a hinge. The constructor makes the body and hinge when a physics world
 * exists, loads the model and sizes the sphere from its "Ball" sub-mesh. ReadParameters sets mass,
 * inertia and torque, and OnSceneAdd then places the ball below the pivot and hands the torque to
 * the hinge. Visibility and drawing read the sphere's live position on each call through
 * GetSwingTransform, so they follow the physics without any stored swing state.
 */
#include "game/world/objects/krWreckingBall.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krBoxTransform.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krMesh.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/camera/krCamera.h"
#include "game/world/objects/krReflectionPass.h"
#include "game/world/objects/krWorldHinge.h"

#include <cmath>

const char16_t* const krWreckingBall::kModelName = u"Models\\ZiruzIdiza.KRM";

krWreckingBall::krWreckingBall(const krGameWorldAccess& game, krShaderParams* worldParams)
{
    krPhysicsWorld* world = game.GetPhysicsWorld();
    if (world)
    {
        ballBody.Create(world);
        hinge = std::make_unique<krHingeJoint>(world);
    }
    // The mesh is loaded into a local so that a model with no sub-meshes is simply dropped when
    // the local goes out of scope.
    auto mesh = std::make_unique<krMesh>(krString(kModelName), krString(), 1);
    // A missing file has had its line from the loader.
    const bool found = mesh->GetSubMeshCount() > 0;
    if (found)
    {
        if (worldParams) mesh->SetParent(worldParams);
        model = std::move(mesh);
    }
    // Without a model or a "Ball" sub-mesh, the sphere keeps the radius 1 from its initialiser.
    if (const krSubMesh* ball = model ? model->FindSubMesh(krString(u"Ball")) : nullptr)
    {
        ballShape.SetRadius(ball->boxHalfExtents.z);
        ballCentre = ball->boxCentre;
        // w is cleared so the centre acts as a plain offset when it is rotated in OnSceneAdd.
        ballCentre.w = 0.0f;
    }
    else if (found)
    {
        krConsoleHub::Printf("Wrecking ball model %ls has no \"Ball\": a ball of radius 1 at its origin",
                             krString(kModelName));
    }
    ballShape.SetCategoryBits(kCategory);
    ballShape.SetCollideBits(kCollides);
    ballShape.receiver = this;
    if (world) ballBody.SetGeometry(&ballShape);
}

krWreckingBall::~krWreckingBall()
{
    // Members are destroyed in reverse order, and the sphere goes before the body, so the sphere
    // is taken off the body first.
    ballBody.SetGeometry(nullptr);
}

void krWreckingBall::ReadParameters(const krPropertyTable& parameters)
{
    ballBody.SetMass(krFiniteParameter(parameters, u"Mass", kDefaultMass));
    // Uses the radius the constructor took from "Ball".
    ballBody.SetSphereInertia(ballShape.GetRadius());
    torque = krFiniteParameter(parameters, u"Torque", kDefaultTorque);
    krWorldObject::ReadParameters(parameters);
}

void krWreckingBall::OnSceneAdd()
{
    krPhysicsWorld* world = ballBody.GetWorld();
    // Without a world, a hinge or a transform, the ball is never placed and stays still.
    if (!world || !hinge || !transform) return;
    const krVertex pivot = transform->GetTranslation();
    const krMatrix33 rotation = transform->GetRotation();
    // For example, an unrotated object whose ball centre is (0, 0, -5) puts the ball 5 units below
    // the pivot.
    const krVertex hanging = rotation * ballCentre;
    if (!krIsFinitePlacement(*transform, hanging))
    {
        krConsoleHub::Printf("A wrecking ball placed by numbers that are not finite stays still");
        return;
    }
    ballShape.AddToWorld(world);
    ballBody.SetPosition({pivot.x + hanging.x, pivot.y + hanging.y, pivot.z + hanging.z, 0.0f});
    ballBody.Enable();
    // Column 2 of the rotation is the object's local Z axis, which becomes the hinge axis.
    krHingeToWorld(*hinge, ballBody, pivot, rotation.GetColumn(2), torque);
}

void krWreckingBall::OnSceneDel()
{
    if (ballShape.world) ballShape.RemoveFromWorld(ballShape.world);
}

krMatrix34 krWreckingBall::GetSwingTransform() const
{
    const krVertex pivot = transform ? transform->GetTranslation() : krVertex{};
    const krVertex ball = ballShape.GetPosition();
    // Points from the ball to the pivot.
    krVertex d{pivot.x - ball.x, pivot.y - ball.y, pivot.z - ball.z, 0.0f};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A ball at the hinge (or lost to a runaway body) hangs along -z.
    if (length == 0.0f || !std::isfinite(length))
        d = {0.0f, 0.0f, -1.0f, 0.0f};
    else
    {
        const float scale = 1.0f / length;
        d = {d.x * scale, d.y * scale, d.z * scale, 0.0f};
    }
    // The rotation turns Z onto that direction. A ball 5 units straight below gives d = (0, 0, 5),
    // length 5, unit (0, 0, 1), and so the identity.
    return krMatrix34::FromRotation(OrientationFromTwoVectors(krVertex::UnitZ, d), pivot);
}

void krWreckingBall::OnVisTest(krVisTest& test)
{
    krWorldObject::OnVisTest(test);
    if (DrawsReflection(worldRender) || (worldRender && worldRender->visComputeActive) || !model ||
        !test.camera)
        return;
    const bool seen = test.camera->IsBoxVisible(TransformBox(model->GetBounds(), GetSwingTransform())) != 0;
    // render follows this test either way, but visible is only ever raised here, never cleared.
    test.render = seen ? 1 : 0;
    if (seen) test.visible = 1;
}

void krWreckingBall::OnRender(const krRenderContext& render)
{
    // Passes the model draws nothing in cost no more than this.
    if (!model || (model->GetStyleMask(render.style) & render.passBit) == 0) return;
    model->DrawOne(GetSwingTransform(), render.pass, render.style);
}
