#pragma once
// The emitter kinds of effect files that throw meshes: "SphereMeshEmitter",
// "BoxMeshEmitter" and "LSSMeshEmitter" throw physics meshes, their "Homing..."
// counterparts homing meshes. A kind reads its definition from the effect
// file's elements, and each spawn throws one mesh drawn from its mesh container
// into the scene: at the emission point, turned and moving as the emitter, with
// a random roll and spin, a random lifetime and one of its hit and contact
// effects.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "engine/mesh/krMesh.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/krRunningGame.h"
#include "game/carattach/emitters/krHomingMesh.h"
#include "game/carattach/emitters/krPhysicsMesh.h"
#include "game/fx/mesh/krMeshContainer.h"
#include "game/fx/particles/krEntityEmitterKind.h"

#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

// The definition every mesh-throwing kind reads, and the spawn they share.
class krPhysicsMeshEmitterBase : public krEntityEmitterKind, public krThrownMeshSettings
{
public:
    // Element and attribute names ignore case; unknown ones are passed over.
    // Always 1.
    int OnStartElement(const char* name, const char** attributes) override;
    int OnEndElement(const char*) override { return 1; }

    krMeshContainerLink Container;
    float Start0 = 0.0f;
    float Start1 = 0.0f;
    float Speed0 = 0.0f;
    float Speed1 = 0.0f;
    // A definition without "TTL" gives lifetime 0: its meshes go at their first update.
    float TtlMin = 0.0f;
    float TtlMax = 0.0f;
    krVertex RollMin{1.0f, 1.0f, 1.0f, 0.0f};
    krVertex RollMax{1.0f, 1.0f, 1.0f, 0.0f};
    uint32_t CategoryBits = krCollisionCategory::kProbe;
    uint32_t CollideBits = krCollisionCategory::kWorld;
    std::vector<krString> HitEffects;
    std::vector<krString> ContactEffects;
    float ContactEffectDelay = 0.0f;
    float PhysicsTimeout = FLT_MAX;

    // A pattern keeps at most this many of the files it matches.
    static constexpr size_t kMaxEffectFiles = 64;

protected:
    // The meshes are thrown in the game of the effect that reads the kind.
    krPhysicsMeshEmitterBase(krRunningGame& game, const char* elementName)
        : game_(&game), elementName_(elementName)
    {
    }

    krRunningGame& ThrowingGame() const { return *game_; }
    // A copy of one of the container's meshes; null without one.
    std::unique_ptr<krMesh> TakeMesh() const;
    // Sets the entity up from the definition and throws it into the scene.
    // False (the entity deleted) when the scene did not take it.
    bool Throw(std::unique_ptr<krPhysicsMeshBase> entity, krScene* scene, const krVertex& position,
               const krQuaternion& orientation, const krVertex& velocity,
               const krVertex& angularVelocity) const;

private:
    void ReadOwnElement(const char** attributes);
    void AddEffectFiles(std::vector<krString>& list, const char* pattern) const;

    krRunningGame* game_;
    const char* elementName_;
    // The raised mass is said with the first mesh thrown.
    mutable bool massRaiseSaid_ = false;
};

template <class G> class PhysicsMeshEmitter : public krPhysicsMeshEmitterBase
{
public:
    explicit PhysicsMeshEmitter(krRunningGame& game)
        : krPhysicsMeshEmitterBase(game, krPhysicsShape<G>::EmitterElement)
    {
    }

    std::unique_ptr<krEntityEmitterKind> Clone() const override
    {
        return std::make_unique<PhysicsMeshEmitter>(*this);
    }
    void Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
               const krVertex& velocity, const krVertex& angularVelocity) override
    {
        if (std::unique_ptr<krMesh> mesh = TakeMesh())
            Throw(std::make_unique<krPhysicsMesh<G>>(ThrowingGame(), std::move(mesh)), scene, position,
                  orientation, velocity, angularVelocity);
    }

protected:
    PhysicsMeshEmitter(krRunningGame& game, const char* elementName)
        : krPhysicsMeshEmitterBase(game, elementName)
    {
    }
};

template <class G> class HomingMeshEmitter : public PhysicsMeshEmitter<G>
{
public:
    explicit HomingMeshEmitter(krRunningGame& game)
        : PhysicsMeshEmitter<G>(game, krPhysicsShape<G>::HomingEmitterElement)
    {
    }

    std::unique_ptr<krEntityEmitterKind> Clone() const override
    {
        return std::make_unique<HomingMeshEmitter>(*this);
    }
    void Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
               const krVertex& velocity, const krVertex& angularVelocity) override
    {
        std::unique_ptr<krMesh> mesh = this->TakeMesh();
        if (!mesh) return;
        krRunningGame& game = this->ThrowingGame();
        auto made = std::make_unique<krHomingMesh<G>>(game, std::move(mesh));
        krHomingMesh<G>* homing = made.get();
        if (this->Throw(std::move(made), scene, position, orientation, velocity, angularVelocity))
            homing->steering.ChooseFirstNodes(game, position, velocity);
    }
};
