#pragma once
// A heavy ball on a hinge at the object's own position. The ball is a rigid
// body with a sphere that swings under gravity after one push when the object
// enters the scene, and knocks cars, ragdolls and other world-object bodies by
// contact; the static level does not stop it. Ball and chain are one model,
// drawn from the hinge towards the ball wherever it has swung. A game reset
// leaves it swinging.
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krJointKinds.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/world/objects/krWorldObject.h"

#include <memory>

class krMesh;
class krShaderParams;

class krWreckingBall : public krWorldObject
{
    KR_CLASS(krWreckingBall, krWorldObject)
public:
    static constexpr float kDefaultMass = 50000.0f;
    static constexpr float kDefaultTorque = 4e11f;
    // The ball's sphere meets what collides with world-object bodies (cars,
    // ragdolls) and those bodies themselves.
    static constexpr uint32_t kCategory = krCollisionCategory::kBody;
    static constexpr uint32_t kCollides = krCollisionCategory::kBody;

    static void DeclareMessages(krMessageDeclarer<krWreckingBall>& messages)
    {
        messages.Handle<krSceneAdd, &krWreckingBall::OnSceneAdd>();
        messages.Handle<krSceneDel, &krWreckingBall::OnSceneDel>();
        messages.Handle<krUpdate, &krWreckingBall::OnUpdate>();
        messages.Handle<krVisTest, &krWreckingBall::OnVisTest>();
        messages.Handle<krRender, &krWreckingBall::OnRender>();
        messages.Handle<krGameReset, &krWreckingBall::OnGameReset>();
    }

    // The model "Models\ZiruzIdiza.KRM" under the world's shader constants
    // (worldParams; none: the model has no parent block);
    // its sub-mesh "Ball" sizes the sphere (its z half extent) and places the
    // ball (its centre). A model that is missing is not kept (nothing is
    // drawn); a model or "Ball" that is missing gives radius 1 and centre 0,
    // with one console line. The body and the hinge belong to the game's
    // physics world; without one the ball never moves.
    explicit krWreckingBall(const krGameWorldAccess& game, krShaderParams* worldParams = nullptr);
    // The sphere leaves the body, then hinge, sphere, body and model go.
    ~krWreckingBall() override;

    // "Mass" (50000, with the inertia of a solid sphere of the ball's
    // radius) and "Torque" (4e11), then the world object's parameters.
    void ReadParameters(const krPropertyTable& parameters) override;
    // The level mesh as every world object; then, unless a reflection or the
    // visibility compile is being drawn, the model's box placed by the swing
    // decides whether the ball is drawn on its own.
    void OnVisTest(krVisTest& test) override;
    // The sphere joins the physics world, the ball hangs where the model
    // puts it, hinged at the object's position along its local Z axis, and
    // gets its one push.
    void OnSceneAdd() override;
    void OnSceneDel() override;
    void OnGameReset() override {}
    virtual void OnUpdate() {}
    // The model with the swing transform, when its passes for the style hold
    // this pass.
    virtual void OnRender(const krRenderContext& render);

    // The model's placement: at the hinge, its Y axis along the line from the
    // ball to the hinge (a ball at the hinge counts as (0, 0, -1)), its X axis
    // along that line times world Z. Straight below the hinge: the identity.
    krMatrix34 GetSwingTransform() const;

    static const char16_t* const kModelName;

    // Null when the model could not be read.
    std::unique_ptr<krMesh> model;
    krBody ballBody;
    krSphereGeometry ballShape{1.0f};
    // Null without a physics world.
    std::unique_ptr<krHingeJoint> hinge;
    float torque = kDefaultTorque;
    // The centre of "Ball" in the model.
    krVertex ballCentre;
};
