// The ejection: the seated character becomes a ragdoll thrown out of its car.
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/mesh/krSkeleton.h"
#include "engine/net/krReplication.h"
#include "engine/physics/world/krBodyStateCheck.h"
#include "engine/runtime/krEngine.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/records/krGameOptions.h"
#include "game/base/records/krPlayerSetup.h"
#include "game/car/krNewCar.h"
#include "game/characters/krAnimatedDriver.h"
#include "game/characters/krBoneFrames.h"
#include "game/characters/krDriverGame.h"
#include "game/fx/core/krEffectSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// The categories each ragdoll box may touch, set as its collide bits in CreateBodies; ragdoll
// bones and the world are among them, and OnCollisionCull narrows this further per pair.
constexpr uint32_t kRagdollBoxCollides =
    krCollisionCategory::kRagdollBone | 0x4u | krCollisionCategory::kWorld;

// Each column to unit length on its own; a zero column becomes (0, 0, -1).
krMatrix34 WithUnitColumns(krMatrix34 transform)
{
    krMatrix33 rotation = transform.GetRotation();
    // Only the rotation's columns are rescaled; the translation passes through untouched, so the
    // body's position is exactly where placement and bone frame put it.
    for (int column = 0; column < 3; ++column)
        rotation.SetColumn(column, rotation.GetColumn(column).Normalized());
    return krMatrix34::FromRotation(rotation, transform.GetTranslation());
}

// For the hinge, which has a single axis; the same seven values go to each axis of the universal
// and the motor through the overload below.
template <class Joint> void SetAxisValues(Joint& joint, const krRagdollJointAxis& axis)
{
    joint.SetCFM(axis.cfm);
    joint.SetStops(axis.loStop, axis.hiStop);
    joint.SetStopCFM(axis.stopCfm);
    joint.SetStopERP(axis.stopErp);
    joint.SetMotorVelocity(0.0f);
    joint.SetMotorMaxForce(axis.friction);
    joint.SetBounce(axis.bounce);
}

template <class Joint> void SetAxisValues(Joint& joint, int which, const krRagdollJointAxis& axis)
{
    joint.SetCFM(which, axis.cfm);
    joint.SetStops(which, axis.loStop, axis.hiStop);
    joint.SetStopCFM(which, axis.stopCfm);
    joint.SetStopERP(which, axis.stopErp);
    joint.SetMotorVelocity(which, 0.0f);
    joint.SetMotorMaxForce(which, axis.friction);
    joint.SetBounce(which, axis.bounce);
}
} // namespace

// A launch that is not heard from this sender, or whose place the world faults, never ejects; the
// faulty one is reported and dropped.
void krAnimatedDriver::OnLaunchMessage(const krMatrix34& transform, const krSender& sender)
{
    if (!Heard(sender)) return;
    krPhysicsWorld* world = game.GetPhysicsWorld();
    if (const char* fault = FaultOfPlace(world, transform.GetTranslation()))
    {
        ReportDroppedRecord(world, "Driver launch", GetEntityId(), fault);
        return;
    }
    Eject(transform);
}

void krAnimatedDriver::Eject(const krMatrix34& placement)
{
    // Ejecting twice would build a second set of bodies and joints; while launched, every later
    // launch is ignored.
    if (launched) return;
    EnterMessageNameOnce<krLaunchMessage>();
    // A lobby's host tells its clients where the driver flew from.
    if (game.IsServer())
        game.Replication().Send(GetEntityId(), krLaunchMessage::ClassId, EncodeLaunch(placement),
                                krAudience::Clients, krReliability::Reliable, krOver::LobbyOnly);
    krNewCar* car = Car();
    if (car)
    {
        // Only the local player's HUD learns the extra launch count; every car with a driver gets
        // the eject event.
        if (localPlayer)
            car->CallScriptEventNumber("HUD_SetExtraLaunchCount", double(definition.extraLaunchCount));
        car->CallScriptEvent("HUD_Eject");
    }
    steerForceTime = definition.steerForceTimer;
    impactTimer = 0.0f;

    // Example: car velocity (10, -8, 0) at scale 1 plus launch velocity (0, 5, 0) gives (10, -3,
    // 0); the clamp below makes it (10, 0, 0), so the character is never thrown downward.
    krVertex velocity = car ? car->Body().GetLinearVelocity() * definition.carVelocityScale : krVertex::Zero;
    velocity = velocity + definition.launchVelocity;
    velocity.y = std::max(velocity.y, 0.0f);
    velocity.w = 0.0f;

    // The flight frame faces against the direction of travel and sits at the placement's
    // translation.
    const krVertex heading = velocity.Normalized() * -1.0f;
    flightOrientation.FromMatrix(OrientationFromDirection(heading));
    flightFrame = krMatrix34::FromRotation(flightOrientation.ToMatrix(), placement.GetTranslation());

    SpawnEffect(krString::Format(u"FX\\%lsRagdoll.xml", definition.effectPrefix), placement.GetTranslation());

    // Bodies come first because the joints take their pointers; the fly pose then replaces the
    // transforms CreateBodies gave, and launched is set only after all three.
    CreateBodies(placement, velocity);
    CreateJoints(placement);
    PlaceBodiesOnFlyPose(placement);
    launched = true;
    SlowDown();
}

void krAnimatedDriver::SpawnEffect(const krString& name, const krVertex& position)
{
    // The effect is placed at the position, then handed to the owner scene; with no scene it is
    // destroyed on return.
    auto effect = std::make_unique<krEffectSystem>(game, name, true);
    krUpdateOrientationData at{krMatrix34::FromRotation(krMatrix33::Identity, position), {}, {}};
    krSendMessage<krUpdateOrientation>(*effect, at);
    if (krScene* scene = GetOwnerScene()) scene->AddEntity(std::move(effect));
}

void krAnimatedDriver::CreateBodies(const krMatrix34& placement, const krVertex& velocity)
{
    krPhysicsWorld* world = game.GetPhysicsWorld();
    if (!world) return;
    // The launch force is divided by the time factor, at least kMinForceDivisor: at a factor of
    // 0.5 the force is doubled.
    const float divisor = std::max(game.GetEngine().GetTimeFactor(), kMinForceDivisor);
    const krVertex force = definition.launchForce * (1.0f / divisor);
    for (krRagdollBone& ragdollBone : definition.bones)
    {
        // A bone the skeleton lacks has no points to place a body by.
        if (!ragdollBone.bone) continue;
        const krBone& bone = *ragdollBone.bone;
        auto body = std::make_unique<krBody>(world);
        body->owner = this;
        body->SetMass(ragdollBone.mass);
        body->forceScale = definition.aeroMult * ragdollBone.aeroMult;
        body->blendOffset = 1.0f;
        if (bone.HasBox())
        {
            const krVertex& box = bone.boxHalfSize;
            auto geometry = std::make_unique<krBoxGeometry>(krVertex{1.0f, 1.0f, 1.0f, 0.0f});
            // The bone box's x and y half sizes are swapped here, and all three are scaled by the
            // character's scale.
            geometry->SetHalfExtents(
                {box.y * characterScale, box.x * characterScale, box.z * characterScale, 0.0f});
            geometry->flags |= krGeometry::Query;
            geometry->receiver = this;
            geometry->SetCategoryBits(krCollisionCategory::kRagdollBone);
            geometry->SetCollideBits(kRagdollBoxCollides);
            geometry->AddToWorld(world);
            // Inertia grows with the box's half-diagonal but never falls below that of a unit
            // sphere, the value a bone without a box gets.
            body->SetSphereInertia(std::max(geometry->GetHalfExtents().Length(), 1.0f));
            body->SetGeometry(geometry.get());
            ragdollBone.geometry = std::move(geometry);
        }
        else
            body->SetSphereInertia(1.0f);
        // Rest placement; overwritten by PlaceBodiesOnFlyPose whenever a skeleton exists.
        body->SetTransform(WithUnitColumns(placement * BoneMiddleFrame(bone)));
        body->SetLinearVelocity(velocity);
        body->AddForce(force);
        body->Enable();
        ragdollBone.body = std::move(body);
    }
}

void krAnimatedDriver::CreateJoints(const krMatrix34& placement)
{
    krPhysicsWorld* world = game.GetPhysicsWorld();
    if (!world) return;
    const krMatrix33 rotation = placement.GetRotation();
    for (krRagdollJoint& joint : definition.joints)
    {
        // Said when the definition was read.
        if (!joint.IsUsable(definition.bones)) continue;
        // IsUsable guarantees both indices point at bones with skeleton bones, which CreateBodies
        // gave bodies; the second bone supplies the joint's frame and anchor.
        krBody* first = definition.bones[size_t(joint.body1)].body.get();
        krBody* second = definition.bones[size_t(joint.body2)].body.get();
        const krBone& bone = *definition.bones[size_t(joint.body2)].bone;
        const krVertex d1 = (bone.tail - bone.head).Normalized();
        const krVertex d2 = (bone.upPoint - bone.head).Normalized();
        // The frame is along the bone, toward its up point, and their cross product; with
        // axisIndex {2, 0, 1}, axis 0 is the cross product.
        const krVertex frame[3] = {d1, d2, Cross(d1, d2).Normalized()};
        const krVertex anchor = placement.TransformPoint(bone.head);
        krVertex axes[3];
        for (size_t k = 0; k < 3; ++k)
            axes[k] = rotation * frame[size_t(std::clamp(joint.axisIndex[k], 0, 2))];

        // Kinds are bit flags, so one entry may build several joints between the same pair: kinds
        // 5 gives a ball socket and a universal joint.
        if (joint.kinds & krRagdollBallSocket)
        {
            joint.ballJoint = std::make_unique<krBallJoint>(world);
            joint.ballJoint->SetBodies(first, second);
            joint.ballJoint->Attach();
            joint.ballJoint->SetAnchor(anchor);
        }
        if (joint.kinds & krRagdollHinge)
        {
            krHingeJoint& hinge = *(joint.hingeJoint = std::make_unique<krHingeJoint>(world));
            hinge.SetBodies(first, second);
            hinge.Attach();
            hinge.SetAnchor(anchor);
            hinge.SetAxis(axes[0]);
            SetAxisValues(hinge, joint.axes[0]);
        }
        if (joint.kinds & krRagdollUniversal)
        {
            krUniversalJoint& universal = *(joint.universalJoint = std::make_unique<krUniversalJoint>(world));
            universal.SetBodies(first, second);
            universal.Attach();
            universal.SetAnchor(anchor);
            universal.SetAxis(0, axes[0]);
            universal.SetAxis(1, axes[1]);
            for (int i = 0; i < 2; ++i)
                SetAxisValues(universal, i, joint.axes[size_t(i)]);
        }
        if (joint.kinds & krRagdollAngularMotor)
        {
            krAngularMotorJoint& motor = *(joint.motorJoint = std::make_unique<krAngularMotorJoint>(world));
            motor.SetBodies(first, second);
            motor.Attach();
            motor.SetNumAxes(3);
            // The motor's three axes follow the three chosen frame axes, each with its own values
            // from the definition.
            for (int k = 0; k < 3; ++k)
                motor.SetAxis(k, 1, axes[k]);
            for (int i = 0; i < 3; ++i)
                SetAxisValues(motor, i, joint.axes[size_t(i)]);
        }
    }
}

void krAnimatedDriver::PlaceBodiesOnFlyPose(const krMatrix34& placement)
{
    animationLayers.clear();
    // A single layer at weight 0 whose start time is the car's steer value, 0 without a car, picks
    // the fly pose.
    krAnimationInstance& fly = animationLayers.emplace_back();
    fly.animation = flyAnimation.get();
    fly.weight = 0.0f;
    const krNewCar* car = Car();
    fly.startTime = car ? car->Aids().SteerValue() : 0.0f;
    fly.loops = 1;
    fly.fadeInTime = 0.0f;
    // Without a skeleton the bodies keep their rest transforms.
    if (!skeleton) return;
    skeleton->ClearInstances();
    skeleton->AdoptInstances(animationLayers);
    skeleton->Update(0.0f);
    const std::vector<krMatrix34>& posed = skeleton->GetMatrices();
    for (krRagdollBone& ragdollBone : definition.bones)
    {
        // A bone whose index falls outside the posed matrices keeps its rest transform.
        if (!ragdollBone.body || ragdollBone.bone->index < 0 ||
            size_t(ragdollBone.bone->index) >= posed.size())
            continue;
        const krBone& bone = *ragdollBone.bone;
        ragdollBone.body->SetTransform(
            WithUnitColumns(placement * posed[size_t(bone.index)] * BoneMiddleFrame(bone)));
    }
}

void krAnimatedDriver::SlowDown()
{
    const krNewCar* car = Car();
    // Only ejection from the local player's car slows time, and in a network game only in the
    // stuntman game type.
    if (!car || !car->Crew().LocalPlayerCar()) return;
    const int32_t gameType = CurrentGameType(game);
    const bool network = IsNetworkGame(game);
    if (gameType != krGameTypeStuntman && network) return;
    const krProperty& noSlowdown = game.GetSettings().Get(u"NoSlowdown");
    // A non-zero "NoSlowdown" setting turns the slowdown off.
    if (noSlowdown.IsPresent() && noSlowdown.GetInt(0) != 0) return;
    krEngine& engine = game.GetEngine();
    if (!network)
    {
        // Offline the time factor is set straight to 0.5, so repeated ejections do not lower it
        // further.
        engine.SetTimeFactor(0.5f);
        return;
    }
    const std::vector<krPlayerSetup>* setups = game.GetPlayerSetups();
    // Example: four player setups at factor 1.0 give 0.875, and each ejection lowers it by 0.125
    // until 0.5; with no setups one player is assumed and the factor drops by 0.5, to no lower
    // than 0.5.
    const float players = setups && !setups->empty() ? float(setups->size()) : 1.0f;
    engine.SetTimeFactor(std::max(0.5f, engine.GetTimeFactor() - 0.5f / players));
}
