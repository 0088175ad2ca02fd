/*
 * Builds a fixture on ProjectileTest that writes two model files, loads one as the launcher's
 * mesh, fills a krRocketParams record and registers that record with the game until the fixture
 * ends. The constructor's order matters: PutPieces writes the files before krMesh reads
 * Rocket.KRM, and the record's mesh points at the model the fixture owns, so the model has to
 * outlive the registration that the destructor undoes. Launch spawns rockets under the same
 * launcher id with the owner party as their owner. ContactWith builds a contact between a rocket's
 * box and another geometry, so a test can hand it to a rocket directly.
 */
#pragma once
// The rocket tests' fixture: a launcher record of a model with a sub-mesh
// named "rocket...", registered while the test runs, and its owner.
#include "engine/mesh/krMesh.h"
#include "game/fx/core/krNewExplosion.h"
#include "game/weapons/krNewRocket.h"
#include "tests/game/weapons/krProjectileTestRig.h"

#include <memory>
#include <vector>

// The constructor stores this id in the record's launcherId, and Launch passes the same id to
// SpawnRocket, so the two always agree.
inline constexpr int32_t kRocketTestLauncher = 77;
inline constexpr float kRocketTestStep = 1.0f / 60.0f;

class RocketTest : public ProjectileTest
{
protected:
    // multicore is forwarded to ProjectileTest unchanged; derived fixtures such as RocketThreads
    // pass true.
    explicit RocketTest(bool multicore = false) : ProjectileTest(multicore)
    {
        PutPieces(u"Rocket.KRM", {{"Body", {0.0f, 0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 3.0f, 0.0f}},
                                  {"ROCKET_tube", {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.25f, 2.0f, 0.0f}}});
        PutPieces(u"Plain.KRM", {{"Body", {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.5f, 2.0f, 0.0f}}});
        // This runs after PutPieces has written Rocket.KRM. model keeps the mesh alive for as long
        // as launcher.mesh points at it.
        model = std::make_unique<krMesh>(krString(u"Rocket.KRM"));
        launcher.mesh = model.get();
        launcher.launcherId = kRocketTestLauncher;
        launcher.maximumVelocity = 100.0f;
        launcher.velocityLerp = 0.0f;
        launcher.homingLerp = 1.0f;
        launcher.homingLimitCosine = 0.7071068f; // 45 degrees
        launcher.baseDamage = 100.0f;
        launcher.damageMultiplier = 2.0f;
        launcher.lifetime = 10.0f;
        launcher.side = 1;
        // The record is registered by its address, and the destructor unregisters that same
        // address.
        RegisterRocketParams(game, &launcher);
    }
    ~RocketTest() override { UnregisterRocketParams(game, &launcher); }

    // A rocket of the launcher in the scene, nose along +Z.
    krNewRocket& Launch(const krVertex& at, float speed, int32_t fireType = 0, int32_t target = 0)
    {
        // Each rocket starts at identity rotation with direction +Z, the owner's entity id and the
        // record's 10 s lifetime.
        std::unique_ptr<krNewRocket> made =
            SpawnRocket(game, at, krQuaternion::Identity, speed, {0.0f, 0.0f, 1.0f, 0.0f}, target,
                        owner.GetEntityId(), launcher.lifetime, kRocketTestLauncher, fireType);
        // The reference is taken before the unique_ptr is moved into the scene. It stays valid
        // only while the scene still holds the rocket.
        krNewRocket& rocket = *made;
        scene->AddLocalEntity(std::move(made));
        return rocket;
    }

    // A rocket that has removed itself from the scene no longer resolves, so this returns false
    // for it.
    bool Alive(int32_t id) const { return scene->GetEntity(id) != nullptr; }

    static krContact ContactWith(krNewRocket& rocket, krGeometry* other, krMessageReceiver* receiver)
    {
        krContact contact;
        contact.geometry = &rocket.box;
        contact.otherGeometry = other;
        contact.receiver = &rocket;
        contact.otherReceiver = receiver;
        contact.createJoint = contact.keepOffering = true;
        return contact;
    }

    std::unique_ptr<krMesh> model;
    krRocketParams launcher;
    // This default member initializer runs before the constructor body, so the party already
    // exists when Launch later reads its entity id.
    ProjectileTestParty& owner = AddParty(std::nullopt);
};
