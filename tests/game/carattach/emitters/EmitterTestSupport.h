#pragma once
// What the emitter tests share: a scene whose world owner is a test one, the
// rocks to throw in a game of their own, and emitters fed element by element.
#include "engine/core/base/krString.h"
#include "engine/core/math/krRandom.h"
#include "game/carattach/emitters/krPhysicsMeshEmitter.h"
#include "game/fx/core/krEffectSystem.h"
#include "tests/game/carattach/AttachTestSupport.h"
#include "tests/game/carattach/emitters/RockContainer.h"
#include "tests/support/krBareCar.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// One element of an effect file: its name, then attribute names and values.
using EffectElement = std::vector<const char*>;

class EmitterTest : public AttachTest
{
protected:
    explicit EmitterTest(int32_t threads = 0) : owner(std::make_unique<TestWorldOwner>(threads))
    {
        SeedRandom(1);
        scene->SetSceneReceiver(owner.get());
        scene->IndexClass(krNewCar::ClassId);
    }
    ~EmitterTest() override
    {
        // The entities leave the world before it goes.
        scene->Destroy();
        scene = nullptr;
    }

    // An entity emitter of the rocks' game fed the elements in order.
    krEntityEmitter Emitter(std::initializer_list<EffectElement> elements)
    {
        return Emitter(elements, rockGame);
    }
    static krEntityEmitter Emitter(std::initializer_list<EffectElement> elements, krRunningGame& game)
    {
        krEntityEmitter emitter(game);
        for (EffectElement element : elements)
        {
            const char* name = element.front();
            std::vector<const char*> attributes(element.begin() + 1, element.end());
            attributes.push_back(nullptr);
            FeedEmitter(emitter, name, attributes.data());
        }
        return emitter;
    }

    // The kind of a physics (or homing) emitter fed the elements.
    static krPhysicsMeshEmitterBase& KindOf(krEntityEmitter& emitter)
    {
        return *dynamic_cast<krPhysicsMeshEmitterBase*>(emitter.GetKind());
    }

    // Emits one mesh and gives it, or null when nothing joined the scene.
    krPhysicsMeshBase* Throw(krEntityEmitter& emitter, const krVertex& position = {},
                             const krQuaternion& orientation = {}, const krVertex& velocity = {})
    {
        const uint32_t before = scene->GetNextId();
        emitter.EmitOne(scene, position, orientation, velocity);
        if (scene->GetNextId() == before) return nullptr;
        return dynamic_cast<krPhysicsMeshBase*>(scene->GetEntity(int32_t(scene->GetNextId() - 1)));
    }

    // The effects in the scene, in the order they joined it.
    std::vector<krEffectSystem*> Effects() const
    {
        std::vector<krMessageReceiver*> found;
        scene->FindAllEntitiesOfClass(found, krEffectSystem::ClassId);
        std::vector<krEffectSystem*> effects;
        for (krMessageReceiver* entity : found)
            effects.push_back(static_cast<krEffectSystem*>(entity));
        return effects;
    }

    std::unique_ptr<TestWorldOwner> owner;
    TestRunningGame rockGame;
    RockContainer rockContainer{rockGame};
    krMeshContainer& rocks = rockContainer.rocks;
};
