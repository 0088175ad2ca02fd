#pragma once
// Stand-in for the entity emitter of the effects until the effect system is
// built: the base of the emitter kinds an entity emitter owns, the table of
// kinds that effect files name, the emitter's driving of its kind
// (made from the definition's elements, copied per effect instance, told its
// owner, asked to spawn), and the kinds the effects bring themselves, which do
// nothing yet.
// Delete with krEntityEmitterStandIn.cpp when krEntityEmitter lands.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "game/fx/krEmitterKindFactory.h"

#include <cstdint>
#include <map>
#include <memory>

class krScene;

class krEntityEmitterKind
{
public:
    virtual ~krEntityEmitterKind() = default;

    // Every start element of the emitter's definition, its own included;
    // attributes is expat's list of names and values ended by a null name.
    virtual int OnStartElement(const char* name, const char** attributes);
    virtual int OnEndElement(const char* name);
    // The copy one effect instance keeps; null for a kind that has none.
    virtual std::unique_ptr<krEntityEmitterKind> Clone() const;
    // Makes one object at the emission point and adds it to the scene.
    virtual void Spawn(krScene* scene, const krVertex& position, const krQuaternion& orientation,
                       const krVertex& velocity, const krVertex& angularVelocity);

    // Entity id of the object that owns the effect; 0 for none.
    int32_t OwnerId = 0;
};

class krEntityEmitter
{
public:
    // Keyed by the name hash of the element (HashStringA).
    static std::map<uint32_t, krEmitterKindFactory*>& EmitterKinds();

    // One start element of the emitter's definition: an element whose name ends
    // in "Emitter" and names a kind makes that kind the emitter's (replacing
    // one made before); then the element goes to the kind, as every later one.
    void OnStartElement(const char* name, const char** attributes);
    // The emitter of one effect instance, with its own copy of the kind.
    krEntityEmitter Clone() const;
    // The variable "OwnerID" (decimal text) names the kind's owner.
    void SetEffectVar(int32_t variableId, const char16_t* value);
    // The kind makes one object at the point, turned and moving as the emitter.
    void EmitOne(krScene* scene, const krVertex& point, const krQuaternion& orientation,
                 const krVertex& velocity);

    // Null until an element names a kind.
    krEntityEmitterKind* GetKind() const { return kind_.get(); }

private:
    std::unique_ptr<krEntityEmitterKind> kind_;
};

class krMeshEmitter : public krEntityEmitterKind
{
};

class krEffectEmitter : public krEntityEmitterKind
{
};

class krSparkEmitter : public krEntityEmitterKind
{
};

class krDecalEmitter : public krEntityEmitterKind
{
};
