#pragma once
// The emitter kind "DecalEmitter": each spawn casts a probe ray of length
// Radius from the spawn position along the spawn velocity through the physics
// world of its game and, when it touches something, hands a decal lying on
// the nearest contact (lifted by Offset along its normal) to the decal
// container its Container names.
#include "engine/core/base/krClass.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krRayGeometry.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/particles/krDecalContainer.h"
#include "game/fx/particles/krEntityEmitterKind.h"

#include <memory>

class krDecalEmitter : public krEntityEmitterKind
{
public:
    // The receiver of the probe's contacts: keeps the nearest in its emitter.
    class krDecalEmitterEntity : public krMessageReceiver
    {
        KR_CLASS_AS(krDecalEmitterEntity, krMessageReceiver, "krDecalEmitter::krDecalEmitterEntity",
                    u"krDecalEmitter::krDecalEmitterEntity")
    public:
        static void DeclareMessages(krMessageDeclarer<krDecalEmitterEntity>& messages)
        {
            messages.Handle<krContact, &krDecalEmitterEntity::OnContact>();
        }
        explicit krDecalEmitterEntity(krDecalEmitter& emitter) : emitter_(&emitter) {}
        // A contact nearer to the ray's start than any before replaces it; an
        // equally near one does not.
        void OnContact(const krContact& contact);

    private:
        krDecalEmitter* emitter_;
    };

    // The nearest squared distance of a probe that touched nothing.
    static constexpr float kNoContact = 1e13f;

    // Probes the physics world of that game.
    explicit krDecalEmitter(krRunningGame& game);
    krDecalEmitter(const krDecalEmitter& other);
    krDecalEmitter& operator=(const krDecalEmitter&) = delete;

    // DecalEmitter: Container, Radius; TTL, Roll: Min, Max; Size: x, y, z, Offset.
    int OnStartElement(const char* name, const char** attributes) override;
    std::unique_ptr<krEntityEmitterKind> Clone() const override
    {
        return std::make_unique<krDecalEmitter>(*this);
    }
    // Probes, then draws lifetime and roll (only on a hit) and adds the
    // decal. A still or non-finite velocity, a non-finite position or a
    // Radius that is not above 0 counts as a miss without probing.
    void Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
               const krVertex& velocity, const krVertex& angularVelocity) override;

    const krRayGeometry& GetRay() const { return *ray_; }

    krContainerLink<krDecalContainer> container;
    float life[2] = {0.0f, 0.0f};
    float roll[2] = {-3.1415927f, 3.1415927f};
    krVertex size;
    float offset = 0.0f;
    float radius = 1.0f;
    krVertex nearestPosition;
    krVertex nearestNormal;
    float nearestDistanceSquared = kNoContact;

private:
    krRunningGame& game_;
    // Casts the ray; false when it cannot be cast.
    bool Probe(const krVertex& position, const krVertex& velocity);

    krDecalEmitterEntity entity_{*this};
    std::unique_ptr<krRayGeometry> ray_;
};
