#pragma once
// What touches the world objects in their tests: a car that keeps the script
// events, damage and requests it gets; a message receiver that keeps the
// damage and effect variables it hears; the driver figure's ragdoll bone; and
// a running game with a physics world and player slots, whose player cars
// and camera places the test chooses; and a script host.
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/base/krClass.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/views/krContactCar.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/world/objects/krWorldObjectBase.h"
#include "tests/support/krTestOccupant.h"
#include "tests/support/krTestPhysicsSpace.h"
#include "tests/support/krTestRunningGame.h"

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct CarEvent
{
    std::string name;
    std::vector<double> numbers;
};

// Answers with the car's class id; its chassis box is of the car's category.
class EventCar : public krMessageReceiver, public krContactCar
{
    KR_CLASS_AS(EventCar, krMessageReceiver, "krNewCar", u"krNewCar")
public:
    static void DeclareMessages(krMessageDeclarer<EventCar>& messages)
    {
        messages.Handle<krDamageMessage, &EventCar::OnDamage>();
    }

    EventCar()
    {
        chassis.SetCategoryBits(0x204);
        chassis.receiver = this;
    }

    void RaiseCarEvent(const char* name, std::initializer_list<double> numbers) override
    {
        events.push_back({name, numbers});
    }
    bool LockDriverInput() override { return !std::exchange(inputLocked, true); }
    bool AllowsActionObjectRespawn() const override { return allowRespawn; }
    void RequestActionRespawn() override { ++respawns; }
    bool IsAiHandled() const override { return aiHandled; }
    void OnDamage(const krDamageMessageData& damage) { damages.push_back(damage); }

    // The events of that name.
    std::vector<CarEvent> Events(const std::string& name) const
    {
        std::vector<CarEvent> found;
        for (const CarEvent& event : events)
            if (event.name == name) found.push_back(event);
        return found;
    }

    krBoxGeometry chassis{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    std::vector<CarEvent> events;
    std::vector<krDamageMessageData> damages;
    bool inputLocked = false;
    bool allowRespawn = false;
    bool aiHandled = false;
    int32_t respawns = 0;
};

// Keeps the damage and the effect variables it hears.
class Listener : public krMessageReceiver
{
    KR_CLASS(Listener, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Listener>& messages)
    {
        messages.Handle<krDamageMessage, &Listener::OnDamage>();
        messages.Handle<krUpdateEffectVar, &Listener::OnVariable>();
    }
    void OnDamage(const krDamageMessageData& damage) { damages.push_back(damage); }
    void OnVariable(const krUpdateEffectVarData& variable)
    {
        variables.emplace_back(variable.variableId, std::u16string(variable.value));
    }

    std::vector<krDamageMessageData> damages;
    std::vector<std::pair<int32_t, std::u16string>> variables;
};

// A thrown-out driver of the car.
inline std::unique_ptr<krTestOccupant> Ragdoll(krMessageReceiver* car)
{
    return std::make_unique<krTestOccupant>(car, krString(u"Driver"));
}

// A physics world with a space (its collision pass on four workers when
// multicore); the player slots each have a camera at the place the test
// gives, and the cars the test names are players' cars.
class ContactGame : public TestRunningGame
{
public:
    explicit ContactGame(bool multicore = false) { CreateTestSpace(physics, multicore); }
    krPhysicsWorld* GetPhysicsWorld() const override { return &physics; }
    int32_t GetPlayerSlotCount() const override { return int32_t(cameras.size()); }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        return slot >= 0 && size_t(slot) < cameras.size() ? &cameras[size_t(slot)] : nullptr;
    }
    bool IsPlayerCar(int32_t entityId) const override { return playerCars.contains(entityId); }

    void AddCamera(const krVertex& position) { cameras.emplace_back(nullptr).position = position; }

    mutable krPhysicsWorld physics;
    mutable std::deque<krEntityCamera> cameras;
    std::set<int32_t> playerCars;
};

// The triangle-contact record the collision pass sends the object about the
// other geometry.
inline krTriangleContactData TriangleContact(krWorldObjectBase& object, krGeometry& other)
{
    return {&object.collisionGeometry, &other, &object, other.GetReceiver(0), 0, true};
}

// Sends it; the answer.
inline bool OfferTriangle(krWorldObjectBase& object, krGeometry& other)
{
    krTriangleContactData contact = TriangleContact(object, other);
    krSendMessage<krTriangleContact>(object, contact);
    return contact.collide;
}

// The effects read from the file that the scene holds.
inline std::vector<krEffectSystem*> EffectsOf(const krScene& scene, const char16_t* file)
{
    std::vector<krMessageReceiver*> found;
    scene.FindAllEntitiesOfClass(found, krEffectSystem::ClassId);
    std::vector<krEffectSystem*> effects;
    for (krMessageReceiver* entity : found)
        if (static_cast<krEffectSystem*>(entity)->GetFileName().EqualsW(file))
            effects.push_back(static_cast<krEffectSystem*>(entity));
    return effects;
}

// The script host while it lives; the test reads the global numbers its
// scripts count in.
struct ScriptRig
{
    ScriptRig() : previous(std::exchange(scriptHost, &host)) {}
    ~ScriptRig() { scriptHost = previous; }
    ScriptRig(const ScriptRig&) = delete;
    ScriptRig& operator=(const ScriptRig&) = delete;

    void Run(const char* text) { host.RunUtf8(0, text); }
    double Number(const char* name)
    {
        lua_State* state = host.GetState();
        lua_getglobal(state, name);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }

    krLuaHost host{size_t(4) << 20};
    krLuaHost* previous;
};
