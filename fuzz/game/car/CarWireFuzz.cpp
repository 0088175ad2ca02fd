// The decoders of the car's records from other machines on fuzz-made bytes:
// the first byte picks the record (controls, state, destroy, respawn), the
// rest is the payload. What a decoder takes is finite and in range, and
// encoding it again gives a payload that decodes to the same record.
//
// Controls and state also reach one test car through its handlers, as they
// come from the network: controls on a server from the car's own player and
// relayed on a client, state on a client; the authority's respawn, wreck and
// stunt-end records reach it on a server (which drops them) and on a client.
// Whatever they hold, the car's controls stay in range and its body and health
// finite.
#include "engine/physics/world/krPhysicsWorld.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "game/base/krRunningGame.h"
#include "game/base/wire/krRespawnWire.h"
#include "game/car/krNewCar.h"
#include "game/car/state/net/krCarPeerCodecs.h"
#include "game/car/state/net/krCarWireRecords.h"
#include "tests/game/car/krCarInternals.h"
#include "tools/car/CarWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace
{
bool AllFinite(const krVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

template <class Record> bool SameBytes(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

// A direct session, served here or joined, with a physics world.
class WireGame : public krNoRunningGame
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override { return &world; }
    bool OwnsGame() const override { return server; }
    bool IsServer() const override { return server; }
    bool IsClient() const override { return !server; }

    bool server = false;
    mutable krPhysicsWorld world;
};

WireGame& TheWireGame()
{
    static WireGame* game = new WireGame();
    return *game;
}

// The demo car in the world, driven by connection (6, 0); kept for the run.
krNewCar& TheCar()
{
    static krNewCar* car = []
    {
        TheWireGame();
        carfile::Car files = carfile::DemoCar();
        std::map<std::u16string, std::string> written = carfile::WriteCar(files);
        for (const auto& [name, bytes] : files.archived)
            written[std::u16string(name.begin(), name.end())] = bytes;
        fuzz::FuzzFiles mounted;
        for (const auto& [name, bytes] : written)
            mounted.Put(name.c_str(), bytes);
        auto* made = new krNewCar(TheWireGame(), krString(u"SkarDemo"), 0, krString(u"PC.XML"), {});
        uint8_t sceneAdd = 0;
        krSendMessage<krSceneAdd>(*made, sceneAdd);
        krCarInternals::NetState(*made).ownerConnection[0] = 6;
        return made;
    }();
    return *car;
}

bool UnitQuaternion(const krQuaternion& q)
{
    const float length = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::fabs(length - 1.0f) < 1e-3f;
}

// The payload handed over as a delivery from the network hands it: the bytes
// in a buffer of their own, of exactly their size, so that a handler reading
// past them is caught.
void Deliver(krNewCar& car, int32_t messageId, std::span<const uint8_t> payload, int32_t connection1)
{
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[std::max<size_t>(payload.size(), 1)]);
    std::copy(payload.begin(), payload.end(), buffer.get());
    car.HandleMessage(messageId, buffer.get(), int32_t(payload.size()), connection1, 0);
}

void CheckCar(const krNewCar& car)
{
    const krCarControls& c = car.Inputs().Controls();
    FUZZ_CHECK(c.Throttle >= 0.0f && c.Throttle <= 1.0f && c.Brake >= 0.0f && c.Brake <= 1.0f);
    FUZZ_CHECK(c.Steering >= -1.0f && c.Steering <= 1.0f && c.Gear >= -1 && c.Gear <= 6);
    FUZZ_CHECK(AllFinite(car.Body().GetPosition()) && AllFinite(car.Body().GetLinearVelocity()) &&
               AllFinite(car.Body().GetAngularVelocity()));
    FUZZ_CHECK(UnitQuaternion(car.Body().GetQuaternion()));
    FUZZ_CHECK(AllFinite(car.NetState().PositionCorrection()) &&
               UnitQuaternion(car.NetState().OrientationCorrection()));
    FUZZ_CHECK(car.Condition().Health() >= 0.0f && car.Condition().Health() <= car.Settings()->HP);
}

void ApplyToCar(bool state, std::span<const uint8_t> payload)
{
    krNewCar& car = TheCar();
    if (state)
    {
        TheWireGame().server = false;
        Deliver(car, krNewCar::krCarData::ClassId, payload, 0);
    }
    else
    {
        TheWireGame().server = true;
        Deliver(car, krNewCar::krCarInput::ClassId, payload, 6);
        TheWireGame().server = false;
        Deliver(car, krNewCar::krServerCarInput::ClassId, payload, 0);
    }
    CheckCar(car);
}

// A record only the authority sends, from another player to a server, then
// from the host to a client.
void ApplyAuthorityRecord(int32_t messageId, std::span<const uint8_t> payload)
{
    krNewCar& car = TheCar();
    TheWireGame().server = true;
    Deliver(car, messageId, payload, 6);
    TheWireGame().server = false;
    Deliver(car, messageId, payload, 5);
    CheckCar(car);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::span<const uint8_t> payload(data + 1, size - 1);
    switch (data[0] % 6)
    {
    case 0:
        if (const std::optional<krCarControls> controls = DecodeCarControls(payload))
        {
            FUZZ_CHECK(payload.size() == kCarControlsWireSize);
            FUZZ_CHECK(controls->Throttle >= 0.0f && controls->Throttle <= 1.0f);
            FUZZ_CHECK(controls->Brake >= 0.0f && controls->Brake <= 1.0f);
            FUZZ_CHECK(controls->Steering >= -1.0f && controls->Steering <= 1.0f);
            FUZZ_CHECK(controls->Gear >= -1 && controls->Gear <= 6);
            FUZZ_CHECK(controls->padding0 == 0 && controls->padding1 == 0);
            FUZZ_CHECK(SameBytes(*DecodeCarControls(EncodeCarControls(*controls)), *controls));
        }
        ApplyToCar(false, payload);
        break;
    case 1:
        if (const std::optional<krCarState> state = DecodeCarState(payload))
        {
            FUZZ_CHECK(AllFinite(state->Position) && AllFinite(state->LinearVelocity) &&
                       AllFinite(state->AngularVelocity));
            FUZZ_CHECK(std::isfinite(state->Health) && std::isfinite(state->BoostAmount));
            FUZZ_CHECK(SameBytes(*DecodeCarState(EncodeCarState(*state)), *state));
        }
        ApplyToCar(true, payload);
        break;
    case 2:
        if (const std::optional<krCarDestroyRecord> record = DecodeCarDestroy(payload))
            FUZZ_CHECK(SameBytes(*DecodeCarDestroy(EncodeCarDestroy(*record)), *record));
        ApplyAuthorityRecord(krDestroyCar::ClassId, payload);
        break;
    case 3:
        if (const std::optional<float> amount = DecodeRespawnCar(payload))
            FUZZ_CHECK(std::isfinite(*amount) && *amount >= 0.0f);
        break;
    case 4:
        if (const std::optional<krRespawnMessageData> record = DecodeCarRespawn(payload))
        {
            // The w of position and velocity is carried, never read.
            for (const krVertex& v : {record->position, record->velocity})
                FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
            FUZZ_CHECK(UnitQuaternion(record->orientation));
        }
        ApplyAuthorityRecord(krRespawnMessage::ClassId, payload);
        break;
    default:
        if (krStuntFinishedCodec::Decode(payload)) FUZZ_CHECK(payload.size() == kStuntFinishedWireSize);
        ApplyAuthorityRecord(krStuntFinished::ClassId, payload);
        break;
    }
    return 0;
}
