#pragma once
// Stand-ins for the level's object classes until world objects are built: the
// fields the level reader sets, its three operations (counted), and the
// handlers the world's creators enter for the three classes the world builds
// itself (counted). Delete when the world objects land.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMatrix.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/krEntityMessages.h"
#include "game/base/krVisibilityMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

class krPropertyTable;
class krTriMeshGeometry;
struct krWorldRegion;

class krWorldObjectBase : public krMessageReceiver
{
    KR_CLASS(krWorldObjectBase, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krWorldObjectBase>& messages)
    {
        messages.Handle<krVisTest, &krWorldObjectBase::OnVisTest>();
    }

    krWorldObjectBase();
    ~krWorldObjectBase() override;

    // By the world box: outside the view it is not visible; inside it is
    // visible but not drawn on its own, its finest detail level going to the
    // current vis grid (the matrix index into each instance's cell). A model
    // without variants leaves the answers alone.
    void OnVisTest(krVisTest* test);

    // After the object's collision geometry is built.
    virtual void InitCollision() { ++collisionInits; }
    virtual void ReadParameters(const krPropertyTable&) { ++parameterReads; }
    // Once every node object of the level exists.
    virtual void OnLevelLoaded() { ++levelLoads; }

    krWorldObjectBase* parent = nullptr;
    // Into the world render's shared matrix table, at matrixIndex.
    const krMatrix34* transform = nullptr;
    int32_t matrixIndex = -1;
    krWorldRegion* region = nullptr;
    krBox worldBox;
    // The static collision, only for a region with triangles.
    std::unique_ptr<krTriMeshGeometry> geometry;
    int32_t collisionInits = 0;
    int32_t parameterReads = 0;
    int32_t levelLoads = 0;
};

class krWorldObject : public krWorldObjectBase
{
    KR_CLASS(krWorldObject, krWorldObjectBase)
public:
    virtual void ResetObject() { ++resets; }

    int32_t resets = 0;
};

#define KR_WORLD_OBJECT_STAND_IN(Name)                                                                       \
    class Name : public krWorldObject                                                                        \
    {                                                                                                        \
        KR_CLASS(Name, krWorldObject)                                                                        \
    };

KR_WORLD_OBJECT_STAND_IN(krCollisionObject)
KR_WORLD_OBJECT_STAND_IN(krWreckingBall)
KR_WORLD_OBJECT_STAND_IN(krSeaMine)
KR_WORLD_OBJECT_STAND_IN(krPhysicsPlatform)
#undef KR_WORLD_OBJECT_STAND_IN

class krDestroyableObject : public krWorldObject
{
    KR_CLASS(krDestroyableObject, krWorldObject)
public:
    // "Cost": what a car that destroys it passes to its HUD script.
    float cost = 0.0f;
};

// The shared part of the two level objects with a type word read from their
// "Type" parameter; not a class of its own, so their kinds stay their own,
// krWorldObject's and krWorldObjectBase's.
class krTypedWorldObject : public krWorldObject
{
public:
    void ReadParameters(const krPropertyTable& properties) override;
    void OnContact() { ++contacts; }

    int32_t type = 0;
    int32_t contacts = 0;
};

class krActionObject : public krTypedWorldObject
{
    KR_CLASS(krActionObject, krTypedWorldObject)
public:
    static void DeclareMessages(krMessageDeclarer<krActionObject>& messages)
    {
        messages.Handle<krTriangleContact, &krActionObject::OnContact>();
    }
};

class krOcean : public krTypedWorldObject
{
    KR_CLASS(krOcean, krTypedWorldObject)
public:
    static void DeclareMessages(krMessageDeclarer<krOcean>& messages)
    {
        messages.Handle<krTriangleContact, &krOcean::OnContact>();
    }
};

class krSkarvolTrigger : public krWorldObject
{
    KR_CLASS(krSkarvolTrigger, krWorldObject)
public:
    static void DeclareMessages(krMessageDeclarer<krSkarvolTrigger>& messages)
    {
        messages.Handle<krGameReset, &krSkarvolTrigger::ResetObject>();
        messages.Handle<krTriangleContact, &krSkarvolTrigger::OnContact>();
        messages.Handle<krAddEntityListener, &krSkarvolTrigger::OnListenerAdded>();
        messages.Handle<krDelEntityListener, &krSkarvolTrigger::OnListenerRemoved>();
    }
    void ResetObject() override { ++resets; }
    void OnContact() { ++contacts; }
    void OnListenerAdded() { ++listenerChanges; }
    void OnListenerRemoved() { --listenerChanges; }

    std::vector<int32_t> first;
    std::vector<int32_t> second;
    krString text;
    int32_t contacts = 0;
    int32_t listenerChanges = 0;
};
