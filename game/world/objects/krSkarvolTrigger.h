#pragma once
// A level object whose triangles award stunt points to thrown-out drivers:
// each driver's ragdoll scores once per trigger between two game resets, which
// tells the HUD script of its car the kind of target and its points, gives
// the ragdoll more steering time in the air and may run a script snippet.
// With "FallThrough" set, ragdolls and probes (rays, sensors, the wheel
// spheres of cars) pass through its triangles; everything else collides with
// them as with any world object.
#include "engine/core/base/krString.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/world/objects/krWorldObject.h"

#include <cstdint>
#include <vector>

class krSkarvolTrigger : public krWorldObject
{
    KR_CLASS(krSkarvolTrigger, krWorldObject)
public:
    // Ray queries, sensor shapes and the spheres of the cars' wheels.

    static void DeclareMessages(krMessageDeclarer<krSkarvolTrigger>& messages)
    {
        messages.Handle<krGameReset, &krSkarvolTrigger::OnGameReset>();
        messages.Handle<krTriangleContact, &krSkarvolTrigger::OnTriangleContact>();
        messages.Handle<krAddEntityListener, &krSkarvolTrigger::OnAddEntityListener>();
        messages.Handle<krDelEntityListener, &krSkarvolTrigger::OnDelEntityListener>();
    }

    // "ScoreType", "Score", "FallThrough", "Lua:OnCharacterCollide" and
    // "ExtraSteer" only; nobody has scored yet.
    void ReadParameters(const krPropertyTable& parameters) override;
    // Every ragdoll may score again and the listeners go; the world object's
    // own reset does not run.
    void OnGameReset() override;
    virtual void OnTriangleContact(krTriangleContactData& contact);
    // Appended, also when it is listed already.
    virtual void OnAddEntityListener(const krEntityIdData& listener);
    // The first entry of the id goes.
    virtual void OnDelEntityListener(const krEntityIdData& listener);

    float score = 0.0f;
    int32_t scoreType = 0;
    float extraSteer = 0.0f;
    // Entity ids; kept and never used otherwise.
    std::vector<int32_t> listeners;
    bool fallThrough = false;
    // Script text run when a ragdoll scores; empty for none.
    krString onCharacterCollide;
    // The entity ids of the ragdolls that have scored; under the world's
    // contact lock.
    std::vector<int32_t> scoredEntities;
};
