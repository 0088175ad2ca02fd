#pragma once
// Stand-ins for the special level objects until their own issues build them:
// destroyable objects, action objects, the ocean, stunt-score triggers and
// sea mines, each on the real world object with the handlers the level's
// creators enter for it (counted). Delete each when its class lands.
#include "engine/core/base/krString.h"
#include "game/world/objects/krWorldObject.h"

#include <cstdint>
#include <vector>

#define KR_WORLD_OBJECT_STAND_IN(Name)                                                                       \
    class Name : public krWorldObject                                                                        \
    {                                                                                                        \
        KR_CLASS(Name, krWorldObject)                                                                        \
    };

KR_WORLD_OBJECT_STAND_IN(krSeaMine)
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
        messages.Handle<krTriangleContact, &krSkarvolTrigger::OnContact>();
        messages.Handle<krAddEntityListener, &krSkarvolTrigger::OnListenerAdded>();
        messages.Handle<krDelEntityListener, &krSkarvolTrigger::OnListenerRemoved>();
    }
    void OnGameReset() override
    {
        ++resets;
        krWorldObject::OnGameReset();
    }
    void OnContact() { ++contacts; }
    void OnListenerAdded() { ++listenerChanges; }
    void OnListenerRemoved() { --listenerChanges; }

    std::vector<int32_t> first;
    std::vector<int32_t> second;
    krString text;
    int32_t resets = 0;
    int32_t contacts = 0;
    int32_t listenerChanges = 0;
};
