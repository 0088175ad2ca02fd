/*
 * Wires up the driver's messages and handles its seat, launch and reset paths and its one-shot
 * animations. Every car query goes through Car(), which looks the car up by id each time, so every
 * caller copes with a null car. Launch either runs OnLaunchMessage here or, on a lobby client,
 * sends the transform to the host first. Reset undoes a launch by freeing the ragdoll's bodies and
 * joints, then runs one post-update so the seat pose returns at once. A one-shot animation is
 * refused while oneShotTime is still above zero.
 */
#include "game/characters/krAnimatedDriver.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krSkeleton.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krReplication.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/base/records/krGameOptions.h"
#include "game/camera/krCameraSettingsFile.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"

// Messages bound to Ignore are accepted and dropped. The four replicated messages go through
// TakeReplicated, which pairs each with its codec, so the named handler receives decoded data
// together with its sender.
void krAnimatedDriver::DeclareMessages(krMessageDeclarer<krAnimatedDriver>& messages)
{
    messages.Handle<krHumanInput, &krAnimatedDriver::OnHumanInput>();
    messages.Handle<krSceneAdd, &krAnimatedDriver::Ignore>();
    messages.Handle<krSceneDel, &krAnimatedDriver::Ignore>();
    messages.Handle<krGameReset, &krAnimatedDriver::OnGameReset>();
    messages.Handle<krPostUpdate, &krAnimatedDriver::OnPostUpdate>();
    messages.Handle<krVisTest, &krAnimatedDriver::OnVisTest>();
    messages.Handle<krPreRender, &krAnimatedDriver::OnPreRender>();
    messages.Handle<krRender, &krAnimatedDriver::OnRender>();
    messages.Handle<krCollisionCull, &krAnimatedDriver::OnCollisionCull>();
    messages.Handle<krContact, &krAnimatedDriver::OnContact>();
    messages.Handle<krCamOrientation, &krAnimatedDriver::Ignore>();
    messages.Handle<krCamModeOverride, &krAnimatedDriver::Ignore>();
    messages.Handle<krCamMode, &krAnimatedDriver::OnCamMode>();
    messages.Handle<krCamEdit, &krAnimatedDriver::OnCamEdit>();
    messages.Handle<krCamSave, &krAnimatedDriver::Ignore>();
    messages.Handle<krRespawnMessage, &krAnimatedDriver::Ignore>();
    messages.Handle<krDamageMessage, &krAnimatedDriver::Ignore>();
    messages.Handle<krExtDamageMessage, &krAnimatedDriver::Ignore>();
    messages.Handle<krComputeShadow, &krAnimatedDriver::Ignore>();
    messages.Handle<krPhysicsForce, &krAnimatedDriver::Ignore>();
    messages.Handle<krLaunchMessage,
                    &krAnimatedDriver::TakeReplicated<krLaunchMessage, &krAnimatedDriver::OnLaunchMessage,
                                                      krLaunchCodec>>();
    messages.Handle<krSyncMessage, &krAnimatedDriver::TakeReplicated<
                                       krSyncMessage, &krAnimatedDriver::OnSyncMessage, krSyncCodec>>();
    messages.Handle<krExtraJump, &krAnimatedDriver::TakeReplicated<
                                     krExtraJump, &krAnimatedDriver::OnExtraJump, krExtraJumpCodec>>();
    messages.Handle<krSteerMessage, &krAnimatedDriver::TakeReplicated<
                                        krSteerMessage, &krAnimatedDriver::OnSteerMessage, krSteerCodec>>();
}

namespace
{
// No translation, and scale on the diagonal: UniformScale(2) puts 2 at m[0][0], m[1][1] and
// m[2][2].
krMatrix34 UniformScale(float scale)
{
    krMatrix34 transform = krMatrix34::Identity;
    for (int axis = 0; axis < 3; ++axis)
        transform.m[axis][axis] = scale;
    return transform;
}
} // namespace

// The ragdoll's joints and bodies are freed before the members that hold them are destroyed.
krAnimatedDriver::~krAnimatedDriver()
{
    DeletePhysics();
    // The skeleton forgets the animations before they go.
    if (skeleton) skeleton->ClearInstances();
}

// The owner scene is tried first. A driver not yet added to a scene looks in the game's scene
// instead.
krNewCar* krAnimatedDriver::Car() const
{
    const krScene* scene = GetOwnerScene();
    if (!scene) scene = game.GetScene();
    return FindCar(scene, carId);
}

krMessageReceiver* krAnimatedDriver::GetDriversCar() const
{
    return Car();
}

krMatrix34 krAnimatedDriver::GetSeatTransform() const
{
    const krNewCar* car = Car();
    // There is no seat pose while flying or without a car. A car without settings uses its own
    // origin as the seat.
    if (launched || !car) return krMatrix34::Identity;
    krMatrix34 display;
    car->GetDisplayTransform(display);
    const krVertex seat =
        car->Settings() ? car->Settings()->DriverSeats[size_t(seatIndex)].Position : krVertex::Zero;
    // The origin lands on the seat whatever the scale.
    krMatrix34 translate = krMatrix34::Identity;
    // The seat offset is divided by characterScale because the scale is applied after the
    // translation. For example, seat x 1.2 with scale 0.8 gives a translation of 1.5, which the
    // scale turns back into 1.2.
    translate.m[0][3] = seat.x / characterScale;
    translate.m[1][3] = seat.y / characterScale;
    translate.m[2][3] = seat.z / characterScale;
    return display * (UniformScale(characterScale) * translate);
}

void krAnimatedDriver::Launch(const krMatrix34& transform)
{
    // A second launch during a flight is dropped.
    if (launched) return;
    EnterMessageNameOnce<krLaunchMessage>();
    krMatrix34 payload = transform;
    if (game.IsClient())
    {
        // A lobby's client asks its host; a direct session's client waits.
        const krReplication& replication = game.Replication();
        // If the replication cannot reach the authority over the lobby, the client drops the
        // launch entirely.
        if (!replication.Reaches(krAudience::Authority, krOver::LobbyOnly)) return;
        replication.Send(GetEntityId(), krLaunchMessage::ClassId, EncodeLaunch(payload),
                         krAudience::Authority, krReliability::Reliable, krOver::LobbyOnly);
        // In a stuntman game the client also applies the launch at once. In any other game type it
        // returns after sending, so nothing flies here yet.
        if (CurrentGameType(game) != krGameTypeStuntman) return;
    }
    // A host or offline game applies the launch directly, with a default-constructed sender.
    OnLaunchMessage(payload, krSender{});
}

void krAnimatedDriver::Relaunch(const krMatrix34& transform)
{
    // The running flight ends first so that Launch's launched guard does not drop the new flight.
    // The transform is then scaled the same way GetSeatTransform scales.
    if (launched) Reset();
    Launch(transform * UniformScale(characterScale));
}

void krAnimatedDriver::Reset()
{
    // A seated driver is left as it is.
    if (!launched) return;
    DeletePhysics();
    launched = false;
    const krNewCar* car = Car();
    const bool localCar = car && car->Crew().LocalPlayerCar();
    // For the local player's car outside a stuntman game, time goes back to normal speed unless
    // NoSlowdown is present and nonzero.
    if (localCar && CurrentGameType(game) != krGameTypeStuntman)
    {
        const krProperty& noSlowdown = game.GetSettings().Get(u"NoSlowdown");
        if (!noSlowdown.IsPresent() || noSlowdown.GetInt(0) == 0) game.GetEngine().SetTimeFactor(1.0f);
    }
    // A step built from these values runs OnPostUpdate at once, so the seated pose applies without
    // waiting for the next frame.
    OnPostUpdate(krStepData{1.0f, 1.0f, 1});
}

void krAnimatedDriver::DeletePhysics()
{
    // Only the physics pointers are reset. The bone and joint entries of the definition stay, so a
    // later launch can build the ragdoll again, and calling this a second time does nothing more.
    for (krRagdollBone& bone : definition.bones)
    {
        bone.body.reset();
        bone.geometry.reset();
    }
    for (krRagdollJoint& joint : definition.joints)
    {
        joint.ballJoint.reset();
        joint.hingeJoint.reset();
        joint.universalJoint.reset();
        joint.motorJoint.reset();
    }
}

void krAnimatedDriver::SaveCamera()
{
    WriteCameraSettingsFile(cameraFileName, cameraSettings);
}

krString krAnimatedDriver::GetCharacterName() const
{
    const krNewCar* car = Car();
    // Empty once the car or its settings are gone.
    return car && car->Settings() ? car->Settings()->DriverSeats[size_t(seatIndex)].Character : krString();
}

uint64_t krAnimatedDriver::GetSteamId() const
{
    const krNewCar* car = Car();
    // 0 once the car is gone.
    return car ? car->Crew().OccupantSteamIds()[seatIndex] : 0;
}

void krAnimatedDriver::ExtraJump()
{
    // localPlayer stays set even when Launch drops the jump because the driver is already flying.
    localPlayer = true;
    Launch(GetSeatTransform());
}

bool krAnimatedDriver::MarkSplashed()
{
    // True only on the first call. Every later call returns false.
    if (splashed) return false;
    splashed = true;
    return true;
}

void krAnimatedDriver::PlayOneShot(krAnimation* animation)
{
    // A null animation, or one requested while another is still playing, is ignored. The new one's
    // length becomes the countdown.
    if (oneShotTime > 0.0f || !animation) return;
    oneShotAnimation = animation;
    oneShotTime = animation->GetLength(false);
}

void krAnimatedDriver::PlayPickupAnimation(int32_t index)
{
    // Indices outside 0 to 6 do nothing.
    if (index < 0 || index >= kPickupAnimations) return;
    PlayOneShot(pickupAnimations[size_t(index)].get());
}

void krAnimatedDriver::PlayHitAnimation()
{
    PlayOneShot(hitAnimation.get());
}

void krAnimatedDriver::PlaySpareAnimation(int32_t index)
{
    // Indices outside 0 to 2 do nothing.
    if (index < 0 || index >= kSpareAnimations) return;
    PlayOneShot(spareAnimations[size_t(index)].get());
}

void krAnimatedDriver::OnGameReset()
{
    Release(true);
}
