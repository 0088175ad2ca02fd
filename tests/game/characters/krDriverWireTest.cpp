// The ragdoll's contacts (which pairs are tested, the impact effects, HUD
// events and damage) and its messages between peers, with the hostile
// payloads a peer could send.
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/messages/krDamageMessages.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/characters/krDriverTestRig.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <cstring>
#include <limits>

namespace
{
// A level object that records the damage it takes.
class DamageTaker : public krMessageReceiver
{
    KR_CLASS(DamageTaker, krMessageReceiver)
public:
    // Registers OnDamage for krDamageMessage, so each damage message sent to it is appended to
    // taken in arrival order.
    static void DeclareMessages(krMessageDeclarer<DamageTaker>& messages)
    {
        messages.Handle<krDamageMessage, &DamageTaker::OnDamage>();
    }
    void OnDamage(const krDamageMessageData& damage) { taken.push_back(damage); }
    std::vector<krDamageMessageData> taken;
};

// The caller's vector of unique_ptr owns each box, so the returned reference stays valid as later
// boxes grow the vector. Half extents are 1 on each axis, and the receiver stays null unless one
// is given.
krBoxGeometry& OtherBox(std::vector<std::unique_ptr<krBoxGeometry>>& boxes, uint32_t category,
                        krMessageReceiver* receiver = nullptr)
{
    auto& box = boxes.emplace_back(std::make_unique<krBoxGeometry>(krVertex{1.0f, 1.0f, 1.0f, 0.0f}));
    box->SetCategoryBits(category);
    box->receiver = receiver;
    return *box;
}

TEST_F(AnimatedDriver, TheCullKeepsTheRagdollOffCarsAndItselfForAWhile)
{
    krAnimatedDriver& driver = LaunchedDriver();
    krAnimatedDriver& other = LaunchedDriver();
    std::vector<std::unique_ptr<krBoxGeometry>> boxes;
    krGeometry* own = driver.definition.bones[1].geometry.get();
    // Sets the driver's flight time, then asks OnCollisionCull about a pair of the driver's bone 1
    // geometry and the other geometry, starting from collide true; the answer is whatever the
    // driver leaves in cull.collide.
    const auto collides = [&](krGeometry& otherGeometry, float flown)
    {
        driver.cullFlightTime = flown;
        krCollisionCullData cull{own, &otherGeometry, true};
        driver.OnCollisionCull(cull);
        return cull.collide;
    };
    struct Case
    {
        krGeometry* geometry;
        float flown;
        bool collides;
    };
    // Each timed category is checked just under and exactly at its threshold, so traffic is
    // already allowed at 0.5 s and the level at 0.25 s.
    const Case cases[] = {
        {&OtherBox(boxes, 0x2000), 0.0f, true},                   // a car's ragdoll mesh at once
        {&OtherBox(boxes, 0x204), 9.0f, false},                   // a car's body box never
        {driver.definition.bones[2].geometry.get(), 9.0f, false}, // its own boxes never
        {other.definition.bones[2].geometry.get(), 0.0f, true},   // another driver's at once
        {&OtherBox(boxes, 0x804), 0.49f, false},                  // traffic before carCollisionTime
        {&OtherBox(boxes, 0x804), 0.5f, true},
        {&OtherBox(boxes, 0x1), 0.24f, false}, // level before worldCollisionTime
        {&OtherBox(boxes, 0x1), 0.25f, true},
    };
    // Failures print the category bits and the flight time, to tell the cases apart.
    for (const Case& c : cases)
        EXPECT_EQ(collides(*c.geometry, c.flown), c.collides)
            << c.geometry->GetCategoryBits() << " " << c.flown;
}

TEST_F(AnimatedDriver, ContactsShowAnImpactGradedByThePause)
{
    // Only HUD_StuntHitFloor is recorded, carrying the pause before the contact as its argument.
    events.RecordEvents({"HUD_StuntHitFloor"});
    struct Case
    {
        float pause;
        const char16_t* effect; // null: none
        const char* events;
    };
    // Pauses over 2 show Contact50, exactly 2 shows Contact20, 0.3 shows Contact10 and 0.2 shows
    // Contact05, while 0.1 shows neither an effect nor a HUD event.
    const Case cases[] = {
        {2.01f, u"FX\\TRagdoll_Contact50.xml", "HUD_StuntHitFloor 2.01"},
        {2.0f, u"FX\\TRagdoll_Contact20.xml", "HUD_StuntHitFloor 2"},
        {0.3f, u"FX\\TRagdoll_Contact10.xml", "HUD_StuntHitFloor 0.3"},
        {0.2f, u"FX\\TRagdoll_Contact05.xml", "HUD_StuntHitFloor 0.2"},
        {0.1f, nullptr, ""},
    };
    krAnimatedDriver& driver = LaunchedDriver();
    DamageTaker level;
    std::vector<std::unique_ptr<krBoxGeometry>> boxes;
    krBoxGeometry& ground = OtherBox(boxes, 0x1, &level);
    for (const Case& c : cases)
    {
        // Effects from earlier cases stay in the scene, so the count is taken relative to before.
        const size_t effectsBefore = Effects().size();
        // A contact resets the timer to 0, so each case sets its own pause afresh.
        driver.impactTimer = c.pause;
        krContact contact;
        contact.geometry = driver.definition.bones[1].geometry.get();
        contact.otherGeometry = &ground;
        contact.otherReceiver = &level;
        contact.position = {1.0f, 2.0f, 3.0f, 0.0f};
        driver.OnContact(contact);
        // A second point of the same step shows nothing more.
        driver.OnContact(contact);
        // The driver writes its surface values into the very contact it was handed.
        EXPECT_EQ(contact.mu, 1.0f);
        EXPECT_EQ(contact.softErp, 0.2f);
        EXPECT_EQ(contact.bounce, 0.1f);
        EXPECT_EQ(driver.impactTimer, 0.0f);
        EXPECT_EQ(Effects().size(), effectsBefore) << "effects wait for the end of the pass";
        // Effects appear only once the world's collision pass ends, so the count is checked after
        // Collide.
        game.owner.world.Collide();
        const std::vector<std::u16string> effects = Effects();
        ASSERT_EQ(effects.size(), effectsBefore + (c.effect ? 1 : 0)) << c.pause;
        if (c.effect)
        {
            EXPECT_EQ(effects.back(), c.effect);
        }
        EXPECT_EQ(events.Events(), c.events);
    }
    // Each contact point damages the level, whatever the pause.
    ASSERT_EQ(level.taken.size(), 10u);
    // Five cases of two contacts each give the ten messages. The first message's fields are read
    // at their byte offsets, with source taken as its first four bytes.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&level.taken[0]);
    int32_t source = 0, kind = 0, reserved = 0;
    float amount = 0.0f;
    std::memcpy(&source, bytes + 0, 4);
    std::memcpy(&amount, bytes + offsetof(krDamageMessageData, amount), 4);
    std::memcpy(&kind, bytes + offsetof(krDamageMessageData, kind), 4);
    std::memcpy(&reserved, bytes + offsetof(krDamageMessageData, reserved), 4);
    EXPECT_EQ(source, driver.GetEntityId());
    EXPECT_EQ(amount, 100.0f);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(reserved, -1);
    // The damage's own contact carries mu and mu2 of 100, unlike the 1 the driver wrote into the
    // ragdoll's contact.
    EXPECT_EQ(level.taken[0].contact.mu, 100.0f);
    EXPECT_EQ(level.taken[0].contact.mu2, 100.0f);
}

TEST_F(AnimatedDriver, PayloadsTravelAsLittleEndianRecords)
{
    // A steer payload is the vertex's four floats in 16 bytes; here only x and z are non-zero.
    const std::array<uint8_t, 16> steer = EncodeSteer({1.0f, 0.0f, -1.0f, 0.0f});
    const uint8_t expectedSteer[16] = {0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x80, 0xBF, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(steer.data(), expectedSteer, 16), 0);
    // Even an empty state list encodes 32 records of 64 bytes, 2048 in all, and the loop checks
    // every byte of every record against one pattern.
    const krSyncRecords empty = EncodeSync({});
    for (size_t record = 0; record < 32; ++record)
        for (size_t i = 0; i < 64; ++i)
        {
            const uint8_t expected = i == 30 ? 0x80 : i == 31 ? 0x3F : 0;
            ASSERT_EQ(empty.bytes[record * 64 + i], expected) << record << " " << i;
        }
    krBodyState state;
    state.position = {1.0f, 2.0f, 3.0f, 0.0f};
    state.orientation = {0.0f, 0.0f, 2.0f, 0.0f};
    state.linearVelocity = {4.0f, 5.0f, 6.0f, 0.0f};
    // The one state fills record 0, and the empty pattern in records 1 to 31 still decodes as
    // present, so both records 0 and 31 come back.
    const std::optional<krSyncStates> decoded = DecodeSync(EncodeSync({&state, 1}).bytes);
    ASSERT_TRUE(decoded && (*decoded)[0] && (*decoded)[31]);
    EXPECT_EQ((*decoded)[0]->position.y, 2.0f);
    // The orientation (0, 0, 2, 0) comes back scaled to length 1.
    EXPECT_EQ((*decoded)[0]->orientation.z, 1.0f) << "normalised";
    EXPECT_EQ((*decoded)[0]->linearVelocity.z, 6.0f);
}

TEST_F(AnimatedDriver, HostileMessagesChangeNothingOrOnlyWhatIsSafe)
{
    SteamSendRecorder recorder;
    krAnimatedDriver& driver = LaunchedDriver();
    game.steam = true;
    game.client = true;
    game.host = 0x1122334455667788ull;
    car->MarkLocalPlayerCar(false);
    // host1 and host2 are the low and high 32-bit halves of the host id set above, given as the
    // sender's c1 and c2.
    const int32_t host1 = int32_t(0x55667788), host2 = int32_t(0x11223344);
    driver.definition.bones.resize(40);
    const krVertex before = driver.definition.bones[1].body->GetPosition();
    // Hands the payload to HandleMessage as a sync message from sender c1, c2; the default sender
    // 0, 0 is not the host.
    const auto sync = [&](std::vector<uint8_t> bytes, int32_t c1 = 0, int32_t c2 = 0)
    { return driver.HandleMessage(krSyncMessage::ClassId, bytes.data(), int32_t(bytes.size()), c1, c2); };

    krBodyState moved;
    moved.position = {7.0f, 8.0f, 9.0f, 0.0f};
    std::vector<krBodyState> states(32, moved);
    // All 32 records hold position (7, 8, 9), so an accepted payload moves bone 1 to x 7.
    const krSyncRecords good = EncodeSync(states);
    std::vector<uint8_t> bytes(good.bytes.begin(), good.bytes.end());
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* what;
        std::vector<uint8_t> payload;
        int32_t c1, c2;
    };
    // The refused payloads are one byte under and one byte over 2048, a NaN written at byte 4 of
    // the second record, that record's bytes 16 to 31 zeroed, and the good bytes from a sender
    // that is not the host.
    std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    std::vector<uint8_t> nanPosition = bytes;
    std::memcpy(nanPosition.data() + 64 + 4, &nan, 4);
    std::vector<uint8_t> zeroQuaternion = bytes;
    std::memset(zeroQuaternion.data() + 64 + 16, 0, 16);
    const Case refused[] = {
        {"2047 bytes", shorter, host1, host2},
        {"2049 bytes", longer, host1, host2},
        {"a NaN position", nanPosition, host1, host2},
        {"a zero quaternion", zeroQuaternion, host1, host2},
        {"a stranger", bytes, 99, 0},
    };
    // A refused payload leaves bone 1's x and y where they were before.
    for (const Case& c : refused)
    {
        sync(c.payload, c.c1, c.c2);
        const krVertex p = driver.definition.bones[1].body->GetPosition();
        EXPECT_EQ(p.x, before.x) << c.what;
        EXPECT_EQ(p.y, before.y) << c.what;
    }
    // The same records from the host move the bodies; 40 bones take 32 records.
    sync(bytes, host1, host2);
    // Bone 0 reads y 8, so the first record reaches bone 0 as well.
    EXPECT_EQ(driver.definition.bones[1].body->GetPosition().x, 7.0f);
    EXPECT_EQ(driver.definition.bones[0].body->GetPosition().y, 8.0f);

    // Steering from a peer is clamped to what keys give.
    const std::array<uint8_t, 16> wild = EncodeSteer({1e30f, 0.0f, 0.0f, 0.0f});
    // The 16-byte payload is clamped to x 1, and the 15-byte one is then expected to leave it
    // there.
    driver.HandleMessage(krSteerMessage::ClassId, const_cast<uint8_t*>(wild.data()), 16, host1, host2);
    EXPECT_EQ(driver.steerInput.x, 1.0f);
    driver.HandleMessage(krSteerMessage::ClassId, const_cast<uint8_t*>(wild.data()), 15, host1, host2);
    EXPECT_EQ(driver.steerInput.x, 1.0f);

    // A hundred jumps from the host take only the three the definition gives;
    // a slow-motion factor of 0 divides by 0.01.
    krEngine::Global().SetTimeFactor(0.0f);
    // With three bones, each accepted jump adds 600 / 6 / 0.01 = 10000 to bone 1's y force, so the
    // three taken add 30000 and the other 97 add nothing.
    driver.definition.bones.resize(3);
    const float forceBefore = driver.definition.bones[1].body->GetForce().y;
    uint8_t zero = 0;
    for (int jump = 0; jump < 100; ++jump)
        driver.HandleMessage(krExtraJump::ClassId, &zero, 1, host1, host2);
    EXPECT_EQ(driver.definition.extraLaunchCount, 0);
    EXPECT_FLOAT_EQ(driver.definition.bones[1].body->GetForce().y - forceBefore, 3 * 600.0f / 6.0f / 0.01f);
    // A two-byte jump payload is expected to return 1.
    EXPECT_EQ(driver.HandleMessage(krExtraJump::ClassId, &zero, 2, host1, host2), 1);
}

TEST_F(AnimatedDriver, TheHostRelaysAndTheOwnRagdollKeepsItsStates)
{
    // Packets sent while building the driver are cleared below, so only the host's relays are
    // compared.
    SteamSendRecorder recorder;
    game.steam = true;
    game.server = true;
    krAnimatedDriver& driver = LaunchedDriver();
    // Seat 0's occupant has Steam id 5, the c1 that every message below is sent with.
    krCarInternals::Crew(*car).occupantSteamIds[0] = 5;
    car->MarkLocalPlayerCar(false);
    recorder.packets.clear();
    // An extra jump of 600 at slow motion 0.5 pushes every body by (0, 200, 0).
    krEngine::Global().SetTimeFactor(0.5f);
    const float before = driver.definition.bones[0].body->GetForce().y;
    uint8_t zero = 0;
    driver.HandleMessage(krExtraJump::ClassId, &zero, 1, 5, 0);
    EXPECT_FLOAT_EQ(driver.definition.bones[0].body->GetForce().y - before, 200.0f);
    krVertex steer{0.5f, 0.0f, 0.0f, 0.0f};
    driver.HandleMessage(krSteerMessage::ClassId, &steer, 16, 5, 0);
    EXPECT_EQ(driver.steerInput.x, 0.5f);
    krBodyState moved;
    moved.position = {7.0f, 8.0f, 9.0f, 0.0f};
    krSyncRecords records = EncodeSync({&moved, 1});
    // Marked as the local player's driver, it does not apply the sync to its bodies, yet the host
    // still relays it third.
    driver.localPlayer = true;
    driver.HandleMessage(krSyncMessage::ClassId, &records, 2048, 5, 0);
    EXPECT_NE(driver.definition.bones[0].body->GetPosition().x, 7.0f) << "the local player's own ragdoll";
    std::vector<int32_t> relayed;
    for (const auto& packet : recorder.packets)
        relayed.push_back(packet.messageId);
    EXPECT_EQ(relayed,
              (std::vector<int32_t>{krExtraJump::ClassId, krSteerMessage::ClassId, krSyncMessage::ClassId}));
    // A seated driver takes no jump.
    driver.Reset();
    // After Reset the driver is seated, so a jump from the occupant leaves extraLaunchCount
    // unchanged.
    const int32_t count = driver.definition.extraLaunchCount;
    driver.HandleMessage(krExtraJump::ClassId, &zero, 1, 5, 0);
    EXPECT_EQ(driver.definition.extraLaunchCount, count);
}
} // namespace
