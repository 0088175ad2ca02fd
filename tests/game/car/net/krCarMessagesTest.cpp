// The car's message classes and the records that travel between machines.
#include "engine/net/krDeliveryGate.h"
#include "game/car/krNewCar.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

// Checks that the car's message classes keep fixed, positive and distinct class ids, and that the
// byte records sent between machines keep their lengths and byte layout. Each Encode function
// turns a record into a fixed-length byte array. Each Decode function returns an empty optional
// when the length is wrong or a float is not finite, and clamps out-of-range control values. After
// DeclareCarDeliveryRules runs, FindDeliveryRule gives each class's allowed size and direction.
TEST(CarMessages, NamesAndIds)
{
    // Each entry pairs a class name with its ClassId and a literal, so any change to how an id is
    // derived fails here and names the class.
    const std::pair<const char16_t*, std::pair<int32_t, int32_t>> classes[] = {
        {u"krNewCar", {krNewCar::ClassId, 1007271844}},
        {u"krNewCar::krCarInput", {krNewCar::krCarInput::ClassId, 966641617}},
        {u"krNewCar::krServerCarInput", {krNewCar::krServerCarInput::ClassId, 782390766}},
        {u"krNewCar::krCarData", {krNewCar::krCarData::ClassId, 2056944889}},
        {u"krStuntFinished", {krStuntFinished::ClassId, 108898662}},
        {u"krDestroyCar", {krDestroyCar::ClassId, 355144791}},
        {u"krAddHealth", {krAddHealth::ClassId, 1706669511}},
        {u"krRespawnCar", {krRespawnCar::ClassId, 1291913468}}};
    std::set<int32_t> ids;
    for (const auto& [name, id] : classes)
    {
        // Each char16_t unit is narrowed to char to build the failure label, which keeps these
        // ASCII names readable.
        EXPECT_EQ(id.first, id.second) << std::string(name, name + std::char_traits<char16_t>::length(name));
        EXPECT_GT(id.first, 0);
        ids.insert(id.first);
    }
    // There are eight entries, so a set of size 8 shows that no two ids collide.
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(krNewCar::krServerCarInput::ClassName().View(), u"krNewCar::krServerCarInput");
    // The car is a kind of itself only.
    EXPECT_TRUE(krNewCar::IsKindOfClass(krNewCar::ClassId));
    // An id computed from the base class name is not counted as a kind of the car.
    EXPECT_FALSE(krNewCar::IsKindOfClass(ComputeClassId("krMessageReceiver")));
    EXPECT_FALSE(krNewCar::IsKindOfClass(krNewCar::krCarInput::ClassId));
}

TEST(CarMessages, ControlsTravelAsThirtyTwoBytes)
{
    krCarControls controls;
    controls.Throttle = 0.5f;
    controls.Brake = 0.25f;
    controls.Steering = -1.0f;
    controls.AnalogControl[1] = 1;
    controls.RamRight = 1;
    controls.Gear = -1;
    controls.KillMove = 1;
    controls.Fire[2] = 1;
    // Only the fields set above are non-zero. Each checked offset therefore shows where one field
    // lands, and bytes 19 and 31 stay zero. Gear -1 is a little-endian int32, so its first byte at
    // offset 20 is 0xFF.
    const auto bytes = EncodeCarControls(controls);
    EXPECT_EQ(bytes[19], 0);
    EXPECT_EQ(bytes[31], 0);
    EXPECT_EQ(bytes[13], 1);
    EXPECT_EQ(bytes[18], 1);
    EXPECT_EQ(bytes[20], 0xFF);
    EXPECT_EQ(bytes[27], 1);
    EXPECT_EQ(bytes[30], 1);
    // Bytes 0 to 3, assembled little-endian, equal the bit pattern of 0.5f, so Throttle comes
    // first and is stored little-endian.
    EXPECT_EQ(std::bit_cast<uint32_t>(0.5f),
              uint32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24));
    const std::optional<krCarControls> back = DecodeCarControls(bytes);
    ASSERT_TRUE(back);
    // All values above are within range, so the decoder changes nothing and every byte of the
    // decoded struct matches the original.
    EXPECT_EQ(std::memcmp(&*back, &controls, sizeof(controls)), 0);
}

TEST(CarMessages, DecodersRefuseOtherSizesAndNumbersThatAreNotFinite)
{
    // Lengths one below and one above the 32-byte controls record are refused.
    const std::vector<uint8_t> sizes[] = {std::vector<uint8_t>(31), std::vector<uint8_t>(33)};
    for (const std::vector<uint8_t>& bytes : sizes)
        EXPECT_FALSE(DecodeCarControls(bytes)) << bytes.size();
    // The same holds around the 76-byte state record.
    for (const size_t size : {75u, 77u})
        EXPECT_FALSE(DecodeCarState(std::vector<uint8_t>(size))) << size;
    EXPECT_FALSE(DecodeCarDestroy(std::vector<uint8_t>(4)));
    // The destroy record is 3 bytes and the respawn record is 4, so these lengths are one off
    // each.
    EXPECT_FALSE(DecodeRespawnCar(std::vector<uint8_t>(3)));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A NaN or infinity in any single float field rejects the whole record, whether the field is a
    // vector component or a scalar.
    for (const float bad : {nan, inf, -inf})
    {
        krCarControls controls;
        controls.Steering = bad;
        EXPECT_FALSE(DecodeCarControls(EncodeCarControls(controls)));
        krCarState state;
        state.Orientation.y = bad;
        EXPECT_FALSE(DecodeCarState(EncodeCarState(state)));
        // Reset, so only Health carries the bad value.
        state = krCarState();
        state.Health = bad;
        EXPECT_FALSE(DecodeCarState(EncodeCarState(state)));
        EXPECT_FALSE(DecodeRespawnCar(EncodeRespawnCar(bad)));
    }
    // From another machine a respawn adds nothing negative.
    EXPECT_FALSE(DecodeRespawnCar(EncodeRespawnCar(-5.0f)));
    // Zero passes, so the respawn lower bound is inclusive.
    EXPECT_EQ(DecodeRespawnCar(EncodeRespawnCar(0.0f)), 0.0f);
}

TEST(CarMessages, DecodedControlsStayWithinTheirRanges)
{
    krCarControls wild;
    wild.Throttle = 7.0f;
    wild.Brake = -2.0f;
    wild.Steering = 40.0f;
    wild.Gear = 1000;
    // Out-of-range controls are clamped rather than refused. Throttle 7 becomes 1, Brake -2
    // becomes 0, Steering 40 becomes 1 and Gear 1000 becomes 6.
    const std::optional<krCarControls> tamed = DecodeCarControls(EncodeCarControls(wild));
    ASSERT_TRUE(tamed);
    EXPECT_EQ(tamed->Throttle, 1.0f);
    EXPECT_EQ(tamed->Brake, 0.0f);
    EXPECT_EQ(tamed->Steering, 1.0f);
    EXPECT_EQ(tamed->Gear, 6);
    // The lowest int32 clamps to -1, so a decoded gear always lies from -1 to 6.
    wild.Gear = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(DecodeCarControls(EncodeCarControls(wild))->Gear, -1);
}

TEST(CarMessages, TheStateRecordKeepsItsLayout)
{
    krCarState state;
    state.Position = {1.0f, 2.0f, 3.0f, 4.0f};
    state.Orientation = {0.0f, 0.7071068f, 0.0f, 0.7071068f};
    state.AngularVelocity.z = -9.0f;
    state.Health = 250.0f;
    state.BoostAmount = 0.5f;
    state.Respawned = 1;
    // In the 76-byte state record, Respawned is byte 72 and is followed by three zero bytes, and
    // Health is the float at offset 64.
    const auto bytes = EncodeCarState(state);
    EXPECT_EQ(bytes[72], 1);
    EXPECT_EQ(bytes[73] | bytes[74] | bytes[75], 0);
    float health = 0.0f;
    std::memcpy(&health, &bytes[64], 4);
    EXPECT_EQ(health, 250.0f);
    const std::optional<krCarState> back = DecodeCarState(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::memcmp(&*back, &state, sizeof(state)), 0);

    // Each destroy field takes one byte, written in order.
    const krCarDestroyRecord wrecked{1, 1, 0};
    const auto destroy = EncodeCarDestroy(wrecked);
    EXPECT_EQ(destroy, (std::array<uint8_t, 3>{1, 1, 0}));
    EXPECT_EQ(DecodeCarDestroy(destroy)->Wreck, 1);
}

TEST(CarMessages, TheGateTakesTheCarsRecordsFromOtherMachines)
{
    DeclareCarDeliveryRules();
    // Each listed class must arrive with exactly its record length, because the minimum and
    // maximum sizes are equal. krRespawnMessage is listed with 52 bytes.
    const std::pair<int32_t, int32_t> rows[] = {
        {krNewCar::krCarInput::ClassId, 32}, {krNewCar::krServerCarInput::ClassId, 32},
        {krNewCar::krCarData::ClassId, 76},  {krStuntFinished::ClassId, 1},
        {krDestroyCar::ClassId, 3},          {krRespawnCar::ClassId, 4},
        {krRespawnMessage::ClassId, 52}};
    for (const auto& [id, size] : rows)
    {
        const krDeliveryRule* rule = FindDeliveryRule(id);
        ASSERT_NE(rule, nullptr) << id;
        EXPECT_EQ(rule->minSize, size);
        EXPECT_EQ(rule->maxSize, size);
    }
    // Car input may only travel from a client to the host.
    EXPECT_EQ(FindDeliveryRule(krNewCar::krCarInput::ClassId)->directions, krDeliveryClientToHost);
    // Records that carry the host's decisions may only travel from the host to clients.
    for (int32_t hostsDecision : {krNewCar::krCarData::ClassId, krRespawnMessage::ClassId,
                                  krDestroyCar::ClassId, krStuntFinished::ClassId})
        EXPECT_EQ(FindDeliveryRule(hostsDecision)->directions, krDeliveryHostToClient) << hostsDecision;
    // krAddHealth has no delivery rule.
    EXPECT_EQ(FindDeliveryRule(krAddHealth::ClassId), nullptr);
}
