#pragma once
// What an entity emitter spawns: a kind object made by name from the kinds'
// table, read from the emitter's elements, copied with each emitter and asked
// to make one entity per spawn.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <memory>

class krScene;

class krEntityEmitterKind
{
public:
    virtual ~krEntityEmitterKind() = default;

    // Every start element of the emitter's definition, its own included;
    // attributes is expat's list of names and values ended by a null name.
    // Pushes nothing on the reader's stack.
    virtual int OnStartElement(const char* name, const char** attributes);
    virtual int OnEndElement(const char* name);
    // The copy one effect instance keeps; null for a kind that has none.
    virtual std::unique_ptr<krEntityEmitterKind> Clone() const;
    // Makes one entity at the emission point and adds it to the scene.
    virtual void Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
                       const krVertex& velocity, const krVertex& angularVelocity);

    // Entity id of the object that owns the effect; 0 for none.
    int32_t OwnerId = 0;
};
