#pragma once
// What the force-field tests drive: a scene whose owner keeps the physics world
// (on that many collision threads), bodies with a box that keep the damage
// they hear, bodiless receivers, and the contact records the pass would offer.
// Header-only, so that the ThreadSanitizer build takes it alone.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/net/krNetScene.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/views/krContactCar.h"
#include "tests/game/fx/core/krElementReading.h"
#include "tests/support/krTestWorldOwner.h"

#include <memory>
#include <string>
#include <vector>

// Keeps the damage it hears.
class FieldTarget : public krMessageReceiver
{
    KR_CLASS(FieldTarget, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<FieldTarget>& messages)
    {
        messages.Handle<krDamageMessage, &FieldTarget::OnDamage>();
    }
    void OnDamage(const krDamageMessageData& damage) { taken.push_back(damage); }
    std::vector<krDamageMessageData> taken;
};

// A bodiless receiver whose class is the car's.
// A car as world objects know one: by what it answers of a car.
class FieldCar : public FieldTarget, public krContactCar
{
    KR_CLASS_AS(FieldCar, FieldTarget, "krNewCar", u"krNewCar")
public:
    void RaiseCarEvent(const char*, std::initializer_list<double>) override {}
    bool LockDriverInput() override { return false; }
    bool AllowsActionObjectRespawn() const override { return false; }
    void RequestActionRespawn() override {}
    bool IsAiHandled() const override { return false; }
};

// A 2 × 2 × 2 box on a body of the given mass; its receiver keeps its damage.
struct FieldBody
{
    FieldBody(krPhysicsWorld& world, const krVertex& at, float mass = 1500.0f) : body(&world)
    {
        body.SetGeometry(&box);
        body.SetMass(mass);
        body.SetPosition(at);
        box.receiver = &target;
        box.SetCategoryBits(0x4);
    }
    FieldTarget target;
    krBoxGeometry box{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    krBody body;
};

struct FieldRig
{
    explicit FieldRig(int32_t threads = 0) : owner(threads)
    {
        scene.SetNextEntityId(0x20000);
        scene.SetSceneReceiver(&owner);
    }

    // The component made by reading the text, as the effect reader hands it elements.
    template <class Component> static std::unique_ptr<Component> Read(const std::string& text)
    {
        auto component = std::make_unique<Component>();
        ReadElementsInto(*component, text);
        return component;
    }

    // The contact the pass offers the field for a touch of that geometry at the point.
    static krContact Touch(krGeometry& field, krGeometry& other, const krVertex& at)
    {
        krContact contact;
        contact.geometry = &field;
        contact.otherGeometry = &other;
        contact.otherBody = other.GetBody();
        contact.otherReceiver = other.GetReceiver(0);
        contact.position = at;
        contact.createJoint = true;
        contact.keepOffering = true;
        return contact;
    }
    static void Step(krMessageReceiver& part, float dt)
    {
        krManualUpdateData update{};
        update.stepTime = dt;
        krSendMessage<krManualUpdate>(part, update);
    }
    static void SetOwner(krMessageReceiver& part, const char16_t* text)
    {
        krUpdateEffectVarData variable{EffectVarOwnerId(), text};
        krSendMessage<krUpdateEffectVar>(part, variable);
    }
    static void Place(krMessageReceiver& part, const krVertex& at)
    {
        krUpdateOrientationData placement{};
        placement.transform = krMatrix34::FromRotation(krMatrix33::Identity, at);
        krSendMessage<krUpdateOrientation>(part, placement);
    }

    TestWorldOwner owner;
    krNetScene scene;
};
