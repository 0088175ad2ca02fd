/*
 * Implements the Lua methods of the car and character script types and registers them. Each method
 * reads the handle's entity id from its script block and looks the entity up in the session scene
 * at that moment through ScriptGame. When nothing is found, it answers as for an empty handle.
 * Text results go through PushScriptTextOf with a lambda that captures only the world and the id,
 * so each call of it repeats the lookup. The two method tables bind these functions to their
 * script names, including __eq for comparing handles.
 */
#include "game/car/script/krCarScriptTypes.h"

#include "engine/app/commands/krEngineCommandsList.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/core/scene/krScene.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSteamIdValue.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/krScriptGame.h"
#include "game/car/crew/krCarOccupant.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"

// Id 0 is the empty handle and is answered without a scene lookup; any other id goes to FindCar in
// the world's scene.
krNewCar* FindScriptCar(const krGameWorldAccess& world, int32_t carId)
{
    if (carId == 0) return nullptr;
    return FindCar(world.GetScene(), carId);
}

// Named: every script type has its Construct, Collect and kMethods, and a unity
// build compiles several of them together. Nothing C++ that needs destroying
// is alive while a script error may be raised.
namespace krCarScript
{

constexpr int32_t kSeats = 4;

// Reads the id from the block at the given stack index through CheckScriptBlock with the car
// type's name.
int32_t CheckCarId(lua_State* state, int index)
{
    return CheckScriptBlock<krCarScriptValue>(state, index, kCarScriptTypeName)->carId;
}

// Every car method takes its handle as argument 1, the self of a method call; the result is null
// for an empty or gone car.
krNewCar* CheckCar(lua_State* state)
{
    return FindScriptCar(ScriptGame(state), CheckCarId(state, 1));
}

// The seat's receiver counts only when it is a krCarOccupant; an empty seat or another kind of
// receiver gives 0, the empty character handle. Callers keep seat within 0 to 3.
int32_t OccupantId(const krNewCar& car, int32_t seat)
{
    krMessageReceiver* occupant = car.Crew().Seats()[seat];
    return occupant && dynamic_cast<krCarOccupant*>(occupant) ? occupant->GetEntityId() : 0;
}

// Pushes a block with carId 0, an empty handle, as the one result.
int Construct(lua_State* state)
{
    NewScriptBlock<krCarScriptValue>(state, kCarScriptTypeName);
    return 1;
}

// Pushes the Steam id held in entry 0 of OccupantSteamIds; an empty handle returns no value, which
// Lua reads as nil.
int GetRemoteID(lua_State* state)
{
    const krNewCar* car = CheckCar(state);
    if (!car) return 0;
    PushSteamId(state, car->Crew().OccupantSteamIds()[0]);
    return 1;
}

// A text of the car; "" for an empty handle.
template <krString (*Read)(const krNewCar&)> int CarText(lua_State* state)
{
    // The id is read before the lambda is made, so the lambda looks the car up again instead of
    // holding a pointer to it.
    const int32_t carId = CheckCarId(state, 1);
    const krGameWorldAccess& world = ScriptGame(state);
    PushScriptTextOf(state,
                     [&world, carId]
                     {
                         const krNewCar* car = FindScriptCar(world, carId);
                         return car ? Read(*car) : krString();
                     });
    return 1;
}

krString PlayerName(const krNewCar& car)
{
    return car.Crew().PlayerName();
}
// The folder below "Vehicles" the car was built from.
krString TypeName(const krNewCar& car)
{
    return car.Settings()->Name;
}

// Counts seats from 0 up to the first empty one, so occupants after a gap are not counted: seats
// filled, filled, empty, filled give 2. An empty handle gives 0.
int GetCharacterCount(lua_State* state)
{
    const krNewCar* car = CheckCar(state);
    int32_t count = 0;
    while (car && count < kSeats && car->Crew().Seats()[count])
        ++count;
    lua_pushinteger(state, count);
    return 1;
}

// Pushes a character handle in every case that gets past reading the seat: an out-of-range seat,
// an empty seat or an empty car handle gives one with id 0.
int GetCharacter(lua_State* state)
{
    const krNewCar* car = CheckCar(state);
    const int32_t seat = ReadScriptInt(state, 2);
    const int32_t occupantId = car && seat >= 0 && seat < kSeats ? OccupantId(*car, seat) : 0;
    NewScriptBlock<krCharacterScriptValue>(state, kCharacterScriptTypeName)->characterId = occupantId;
    return 1;
}

// A number of the car; 0 for an empty handle.
template <float (*Read)(const krNewCar&)> int CarNumber(lua_State* state)
{
    const krNewCar* car = CheckCar(state);
    lua_pushnumber(state, car ? Read(*car) : 0.0f);
    return 1;
}

// In the engine's units: km/h divided by 0.27.
float Speed(const krNewCar& car)
{
    return car.Body().GetLinearVelocity().Length();
}
float Steer(const krNewCar& car)
{
    return car.Aids().SteerValue();
}
// The first entry of the engine's rpm values.
float Rpm(const krNewCar& car)
{
    return car.Sounds().EngineRpmValues()[0];
}
float Health(const krNewCar& car)
{
    return car.Condition().Health();
}

// Resets the car's driver status first, then releases the driver entity if the scene still has it;
// an empty handle does neither. No values are returned.
int KillDriver(lua_State* state)
{
    krNewCar* car = CheckCar(state);
    if (!car) return 0;
    car->ResetDriverStatus();
    if (krMessageReceiver* driver = krScene::GetEntity(car->GetOwnerScene(), car->Crew().DriverId()))
        driver->Release(true);
    return 0;
}

// Goes through RequestRespawn, so a stunt car destroys itself instead, and any other car has its
// countdown raised to the respawn point, where the authority's CheckRespawn puts it back.
int Respawn(lua_State* state)
{
    if (krNewCar* car = CheckCar(state)) car->RequestRespawn();
    return 0;
}

// A gone car's handle equals an empty one. Ids are unique: equal ids name the
// same car (or none), and a car found under one id is never found under
// another, so only a first id that names no car needs the second looked up
// (scripts compare cars in every step's events).
int Equals(lua_State* state)
{
    const int32_t a = CheckCarId(state, 1);
    const int32_t b = CheckCarId(state, 2);
    const krGameWorldAccess& world = ScriptGame(state);
    // With ids 7 and 9 whose cars are both gone, the handles compare equal; with 7 alive, they
    // compare unequal after the first lookup alone.
    lua_pushboolean(state, a == b || (!FindScriptCar(world, a) && !FindScriptCar(world, b)));
    return 1;
}

// Scripts reach these functions by name; __eq makes == between two car handles go through Equals
// instead of comparing blocks.
constexpr krScriptCommand kMethods[] = {
    {"__gc", &krEngineCommand::ReturnZero},
    {"GetRemoteID", &GetRemoteID},
    {"GetName", &CarText<&PlayerName>},
    {"GetType", &CarText<&TypeName>},
    {"GetCharacterCount", &GetCharacterCount},
    {"GetCharacter", &GetCharacter},
    {"GetSpeed", &CarNumber<&Speed>},
    {"GetSteer", &CarNumber<&Steer>},
    {"GetRPM", &CarNumber<&Rpm>},
    {"GetHP", &CarNumber<&Health>},
    {"KillDriver", &KillDriver},
    {"Respawn", &Respawn},
    {"__eq", &Equals},
};

} // namespace krCarScript

namespace krCharacterScript
{

// Id 0 is an empty handle; an entity that is not a krCarOccupant also gives null.
krCarOccupant* FindOccupant(const krGameWorldAccess& world, int32_t characterId)
{
    if (characterId == 0) return nullptr;
    return dynamic_cast<krCarOccupant*>(krScene::GetEntity(world.GetScene(), characterId));
}

int32_t CheckCharacterId(lua_State* state, int index)
{
    return CheckScriptBlock<krCharacterScriptValue>(state, index, kCharacterScriptTypeName)->characterId;
}

int Construct(lua_State* state)
{
    NewScriptBlock<krCharacterScriptValue>(state, kCharacterScriptTypeName);
    return 1;
}

// Unlike the car's version, the Steam id comes from the occupant itself.
int GetRemoteID(lua_State* state)
{
    const krCarOccupant* occupant = FindOccupant(ScriptGame(state), CheckCharacterId(state, 1));
    if (!occupant) return 0;
    PushSteamId(state, occupant->GetSteamId());
    return 1;
}

int GetName(lua_State* state)
{
    const int32_t characterId = CheckCharacterId(state, 1);
    const krGameWorldAccess& world = ScriptGame(state);
    PushScriptTextOf(state,
                     [&world, characterId]
                     {
                         const krCarOccupant* occupant = FindOccupant(world, characterId);
                         return occupant ? occupant->GetCharacterName() : krString();
                     });
    return 1;
}

// Compares the occupants found, not the ids, so two handles whose entities are both gone compare
// equal, as do two handles naming the same occupant.
int Equals(lua_State* state)
{
    const krGameWorldAccess& world = ScriptGame(state);
    const krCarOccupant* a = FindOccupant(world, CheckCharacterId(state, 1));
    const krCarOccupant* b = FindOccupant(world, CheckCharacterId(state, 2));
    lua_pushboolean(state, a == b);
    return 1;
}

constexpr krScriptCommand kMethods[] = {
    {"__gc", &krEngineCommand::ReturnZero},
    {"GetRemoteID", &GetRemoteID},
    {"GetName", &GetName},
    {"__eq", &Equals},
};

} // namespace krCharacterScript

// The Construct given here is what the global constructor builds: a handle with id 0.
void RegisterCarScriptType(krLuaHost& host)
{
    RegisterScriptType(host, kCarScriptTypeName, "Car", krCarScript::kMethods, &krCarScript::Construct);
}

void RegisterCharacterScriptType(krLuaHost& host)
{
    RegisterScriptType(host, kCharacterScriptTypeName, "Character", krCharacterScript::kMethods,
                       &krCharacterScript::Construct);
}
