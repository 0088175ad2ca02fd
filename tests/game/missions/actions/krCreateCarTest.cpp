// The car creation node: which folder it builds, the cars it keeps and
// answers with, where it puts them and who sits in them, its shadow renderer,
// and its announcement from the host to the other peers.
#include "engine/core/math/krRandom.h"
#include "engine/runtime/krEngine.h"
#include "game/characters/krAnimatedDriver.h"
#include "game/fx/decals/krDecalCarShadow.h"
#include "game/missions/actions/krCreateEntityBase.h"
#include "tests/game/car/krCarTestRig.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

TEST(krCreateCar, IsACarNodeWithItsDefaultsAndAnswersItsPose)
{
    CarNodeRig rig;
    krCreateCar& node = *rig.node;
    EXPECT_EQ(node.GetClassName().View(), u"krCreateCar");
    // The node answers as a trigger but is not built on krCreateEntityBase.
    EXPECT_TRUE(node.IsKindOf(krTrigger::ClassId));
    EXPECT_FALSE(node.IsKindOf(krCreateEntityBase::ClassId));
    EXPECT_EQ(node.hitPoints, 1000.0f);
    EXPECT_EQ(node.maxHitPoints, 1000.0f);
    EXPECT_EQ(node.priority, 0.5f);
    EXPECT_EQ(node.tuningFile.View(), u"PC.XML");
    EXPECT_EQ(node.boost, 1.0f);
    EXPECT_EQ(node.rushFlag, 1);
    EXPECT_EQ(node.playerCar, 0);
    EXPECT_EQ(node.playerIndex, -1);
    EXPECT_EQ(node.orientation.w, 1.0f);
    EXPECT_EQ(node.settings.Skin(), 0);
    EXPECT_TRUE(node.settings.Variants().empty());
    // 0x3F is the high byte of the float 1.0 (0x3F800000), stored low byte first.
    EXPECT_EQ(node.settings.bytes[krCarSettingsBlock::kColour + 3], 0x3F) << "colour 1.0";

    node.position = {1.0f, 2.0f, 3.0f, 4.0f};
    node.orientation = {0.0f, 0.6f, 0.0f, 0.8f};
    // selector is set beforehand to show that the answer leaves it alone. Only the position and
    // orientation, two four-float vectors making 32 bytes, are filled in.
    krTriggerOrientationData pose{};
    pose.selector = 9;
    // A return of 1 means the node handled the message.
    ASSERT_EQ(krSendMessage<krTriggerOrientation>(node, pose), 1);
    EXPECT_EQ(pose.position.w, 4.0f);
    EXPECT_EQ(pose.orientation.y, 0.6f);
    EXPECT_EQ(pose.selector, 9) << "only the first 32 bytes are written";
}

TEST(krCreateCar, TheVariantCountIsTakenAsZeroToThirtyTwo)
{
    krCarSettingsBlock block;
    // Every slot holds 100 + its index, so the last variant kept must be 99 + the number used. For
    // example, a count of 33 keeps 32, the last being 131.
    for (int32_t i = 0; i < krCarSettingsBlock::kMaxVariants; ++i)
        block.SetInt(krCarSettingsBlock::kVariants + 4 * size_t(i), i + 100);
    struct Case
    {
        int32_t count;
        size_t used;
    };
    for (const Case c :
         {Case{3, 3}, Case{32, 32}, Case{33, 32}, Case{0x7FFFFFFF, 32}, Case{0, 0}, Case{-5, 0}})
    {
        block.SetInt(krCarSettingsBlock::kVariantCount, c.count);
        const std::vector<int32_t> variants = block.Variants();
        // Counts above 32 are cut to 32, and zero or negative counts give no variants.
        ASSERT_EQ(variants.size(), c.used) << c.count;
        if (!variants.empty())
        {
            EXPECT_EQ(variants.back(), int32_t(99 + c.used));
        }
    }
}

TEST(krCreateCar, TheFolderIsFoundInAnyCaseAndBuiltAsItIsSpelt)
{
    CarNodeRig rig;
    // "SKARTWO" matches the listed "skarTwo" regardless of case. The car is built under the listed
    // spelling, not the node's.
    rig.node->carName = krString(u"SKARTWO");
    rig.Fire();
    ASSERT_EQ(rig.node->created.size(), 1u);
    EXPECT_EQ(rig.FolderOf(rig.node->created[0]), u"skarTwo");
}

TEST(krCreateCar, AnUnknownNameTakesTheSeededPickAmongTheListedFolders)
{
    // Listed in case-insensitive order.
    const std::u16string sorted[] = {u"SkarOne", u"SkarThree", u"skarTwo"};
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        CarNodeRig rig;
        rig.node->carName = krString(u"Truck");
        // Draws the expected pick from the same seed, modulo the three folders, then reseeds. The
        // node's own draw is therefore the identical first value.
        SeedRandom(seed);
        const int pick = RandomInt() % 3;
        SeedRandom(seed);
        rig.Fire();
        ASSERT_EQ(rig.node->created.size(), 1u);
        EXPECT_EQ(rig.FolderOf(rig.node->created[0]), sorted[pick]) << seed;
    }
}

TEST(krCreateCar, NamesStartingWithADotAreNeverChosen)
{
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        // ".." and ".Hidden" are listed beside the one real folder. For every seed the announced
        // build ends up in SkarOne.
        CarNodeRig rig({u"..", u".Hidden", u"SkarOne"});
        SeedRandom(seed);
        krCreateCarData announced{};
        // An announcement names the car's id and the four seat ids, here 0x10100 and 0x10101 to
        // 0x10104.
        announced.car = 0x10100;
        for (int32_t i = 0; i < 4; ++i)
            announced.seats[i] = 0x10101 + i;
        krSendMessage<krCreateCarMessage>(*rig.node, announced);
        EXPECT_EQ(rig.FolderOf(0x10100), u"SkarOne") << seed;
    }
}

TEST(krCreateCar, WithoutACarFolderNothingIsBuiltAnnouncedOrFired)
{
    // No folders at all, with the game acting as a host over Steam so that any announcement would
    // show up in the recorder.
    CarNodeRig rig(std::vector<std::u16string>{});
    rig.game.server = rig.game.steam = true;
    SteamSendRecorder steam;
    const uint32_t nextId = rig.scene.GetNextId();
    rig.Fire();
    EXPECT_TRUE(rig.node->created.empty());
    EXPECT_TRUE(rig.relay->heard.empty());
    EXPECT_TRUE(steam.packets.empty());
    // The node must leave the id counter untouched when it finds no folder.
    EXPECT_EQ(rig.scene.GetNextId(), nextId) << "no id reserved";
    // The line names the pattern searched, and it is printed exactly once.
    EXPECT_EQ(rig.console.Count(u"No car folders match Vehicles\\Skar*."), 1);
}

TEST(krCreateCar, ACarThatCannotBeBuiltIsLeftOutWithItsLine)
{
    // A folder without files, and one whose settings file breaks off.
    const struct
    {
        const char* what;
        const char16_t* settings;
    } cases[] = {{"no files", nullptr}, {"a truncated PC.XML", u"<Skin Name=\"Red\"/><Wheel Name=\"W"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MemoryFileSystem files;
        if (c.settings)
        {
            const std::u16string text = c.settings;
            // Narrows each UTF-16 unit to one byte, which holds because the text is plain ASCII.
            files.Put(u"Vehicles\\SkarOne\\PC.XML", std::string(text.begin(), text.end()));
        }
        // withCars is false, so the folder is listed but gets no demo car's files.
        CarNodeRig rig({u"SkarOne"}, false);
        rig.Fire();
        EXPECT_TRUE(rig.node->created.empty());
        EXPECT_EQ(rig.scene.FindEntityOfClass(krNewCar::ClassId), nullptr);
        // Each failed build logs exactly one line and leaves no car in the scene.
        EXPECT_EQ(rig.console.Count(u"Car SkarOne cannot be built"), 1);
    }
}

TEST(krCreateCar, EachFiringMakesACarEvenDisabledAndTheAnswerKeepsThoseStillThere)
{
    CarNodeRig rig;
    rig.node->carName = krString(u"SkarOne");
    rig.Fire();
    // Disabling the node does not stop it building on the next firing. The second firing also uses
    // a different instigator.
    rig.node->enabled = 0;
    rig.Fire(78);
    ASSERT_EQ(rig.node->created.size(), 2u);
    EXPECT_LT(rig.node->created[0], rig.node->created[1]) << "in the order made";
    for (const int32_t id : rig.node->created)
        EXPECT_NE(rig.Car(id), nullptr);
    const int32_t nodeId = rig.node->GetEntityId();
    // The relay hears the node's id on both firings, never the instigators 77 or 78.
    EXPECT_EQ(rig.relay->heard, (std::vector<int32_t>{nodeId, nodeId})) << "its own id, not the instigator";

    // A requester's earlier list is replaced; its last id is the second car.
    const krTriggerTargets answer = rig.Targets({5, 6, 7});
    EXPECT_EQ(answer, rig.node->created);
    EXPECT_EQ(answer.back(), rig.node->created[1]);

    const int32_t first = rig.node->created[0];
    // Once the first car is deleted from the scene, the answer and created both drop its id.
    rig.scene.DeleteEntityById(first, false);
    EXPECT_EQ(rig.Targets(), krTriggerTargets{rig.node->created.back()});
    EXPECT_EQ(rig.node->created.size(), 1u);

    // Torn down with the mission, the node leaves its cars in the level.
    const int32_t second = rig.node->created[0];
    uint8_t unused = 0;
    // Destroying the node removes it from the scene, but the car it made stays.
    krSendMessage<krTriggerDestroy>(*rig.node, unused);
    EXPECT_EQ(rig.scene.GetEntity(nodeId), nullptr);
    EXPECT_NE(rig.Car(second), nullptr);
}

// The demo's car with its centre of mass where the seats without a locator
// come out at (0, 0, 0) (its wheel centres lie 0.65 m, 13 units, below the
// middle of its body): only the driver's seat exists.
carfile::Car OneSeatCar()
{
    carfile::Car car = carfile::DemoCar();
    for (flatxml::Element& element : car.files["PC.XML"].elements)
        if (element.name == "Chassis")
            for (auto& [name, value] : element.attributes)
                if (name == "CenterOfMassY") value = "-13";
    return car;
}

TEST(krCreateCar, TheCarStandsAtTheNodesPoseLitAsTheSettingsSayWithItsSeatsTaken)
{
    CarRig cars;
    cars.PutCar(OneSeatCar());
    CarNodeRig rig({u"SkarDemo"}, false);
    // Cars built by the node enter the car rig's physics world.
    rig.game.physicsWorld = &cars.game.world;
    krCreateCar& node = *rig.node;
    node.carName = krString(u"SkarDemo");
    node.position = {10.0f, 5.0f, -3.0f, 0.0f};
    // (0, sin 45°, 0, cos 45°) is a quarter turn about the vertical axis.
    node.orientation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    node.characterNames = {krString(u"Driver"), krString(), krString(u"Third"), krString(u"Fourth")};
    // The default lights are read when the car is built. The first car gets headlights and the
    // second, built after the flag is cleared, does not.
    rig.game.carLights = true;
    rig.Fire();
    rig.game.carLights = false;
    // The second car gets no driver's name, so no driver is seated in it.
    node.characterNames[0] = krString();
    rig.Fire();
    ASSERT_EQ(node.created.size(), 2u);

    krNewCar* car = rig.Car(node.created[0]);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Looks().HeadlightsOn(), 1);
    EXPECT_EQ(rig.Car(node.created[1])->Looks().HeadlightsOn(), 0);
    // Turned a quarter about the vertical: forward along +x, raised off the
    // ground by its clearance.
    const krMatrix34 body = car->Body().GetTransform();
    // After the quarter turn, the first row has 1 in z and the third row has -1 in x. The
    // translation keeps x 10 and z -3.
    EXPECT_NEAR(body.m[0][2], 1.0f, 1e-5f);
    EXPECT_NEAR(body.m[2][0], -1.0f, 1e-5f);
    EXPECT_NEAR(body.m[0][3], 10.0f, 1e-4f);
    EXPECT_NEAR(body.m[2][3], -3.0f, 1e-4f);
    EXPECT_GT(body.m[1][3], 5.0f);

    // The driver's seat has a place and a name; seat 1 has no name, seats 2
    // and 3 have names but no place in this car.
    const auto& seats = car->Settings()->DriverSeats;
    // A seat with no locator sits at (0, 0, 0), which is how seats 2 and 3 show they have no
    // place.
    ASSERT_NE(seats[0].Position.x, 0.0f);
    for (const size_t seat : {size_t(2), size_t(3)})
        ASSERT_EQ(std::fabs(seats[seat].Position.x) + std::fabs(seats[seat].Position.y) +
                      std::fabs(seats[seat].Position.z),
                  0.0f);
    auto* driver = dynamic_cast<krAnimatedDriver*>(car->Crew().Seats()[0]);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->characterFolder.View(), u"Driver");
    EXPECT_EQ(driver->seatIndex, 0);
    EXPECT_EQ(driver->Car(), car);
    // Ids are reserved in order after the car, so seat i takes car + 1 + i.
    EXPECT_EQ(driver->GetEntityId(), node.created[0] + 1) << "the id reserved for seat 0";
    for (size_t seat = 1; seat < 4; ++seat)
        EXPECT_EQ(car->Crew().Seats()[seat], nullptr) << seat;
    // Seat 2 has a name but no place, so its reserved id car + 3 holds no entity.
    EXPECT_EQ(rig.scene.GetEntity(node.created[0] + 3), nullptr) << "seat 2's id stays free";
    EXPECT_EQ(rig.Car(node.created[1])->Crew().Seats()[0], nullptr) << "no name, no driver";
}

TEST(krCreateCar, OneShadowRendererPerSceneWithAVideoDeviceAndNoneWithout)
{
    CarNodeRig rig;
    krCreateCar* second = rig.Add<krCreateCar>();
    uint8_t unused = 0;
    // Without a video device, pre-caching creates no shadow renderer.
    krSendMessage<krTriggerPreCache>(*rig.node, unused);
    EXPECT_EQ(rig.scene.FindEntityOfClass(krDecalCarShadow::ClassId), nullptr);

    krEngine::Global().Init(MakeTestVideo(), nullptr, nullptr);
    // Two nodes pre-cache three times between them, yet the scene ends with exactly one renderer,
    // bound to the game.
    for (krCreateCar* node : {rig.node, second, rig.node})
        krSendMessage<krTriggerPreCache>(*node, unused);
    std::vector<krMessageReceiver*> shadows;
    rig.scene.FindAllEntitiesOfClass(shadows, krDecalCarShadow::ClassId);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(static_cast<krDecalCarShadow*>(shadows[0])->session, &rig.game);
    // Its buffers go before the device that made them.
    rig.scene.DeleteEntity(shadows[0], false);
    krEngine::Global().ReleaseDevices();
}

TEST(krCreateCar, ASinglePlayerGameAnnouncesNothing)
{
    CarNodeRig rig;
    SteamSendRecorder steam;
    // Records the direct server's sends, which must stay empty along with the Steam packets.
    DirectSendLines direct(*rig.directServer);
    rig.Fire();
    EXPECT_EQ(rig.node->created.size(), 1u);
    EXPECT_TRUE(steam.packets.empty());
    EXPECT_TRUE(direct.Calls().empty());
    // The relay is still fired once with no network session.
    EXPECT_EQ(rig.relay->heard.size(), 1u);
}

TEST(krCreateCar, TheHostsAnnouncementBuildsTheCarOnAPeerUnderTheSameIds)
{
    // The host's own cars, and a folder only the announced peers choose among.
    CarNodeRig host({u"SkarOne", u"Truck"}), client({u"SkarOne", u"Truck"});
    host.game.server = host.game.steam = true;
    client.game.client = client.game.steam = true;
    host.node->carName = client.node->carName = krString(u"Truck");
    host.node->characterNames[0] = client.node->characterNames[0] = krString(u"Driver");
    // Each rig adds its node first from 0x10000, so both scenes give it the same id and an
    // announcement reaches the matching node.
    ASSERT_EQ(host.node->GetEntityId(), client.node->GetEntityId());
    SteamSendRecorder steam;
    host.Fire(55);
    ASSERT_EQ(host.node->created.size(), 1u);
    const int32_t car = host.node->created[0];
    EXPECT_EQ(host.FolderOf(car), u"SkarOne") << "not among the game's own cars: a random own one";
    // The announcement, then the relay's replicated firing.
    ASSERT_EQ(steam.packets.size(), 2u);
    const SteamSendRecorder::Packet& packet = steam.packets[0];
    EXPECT_EQ(packet.target, host.node->GetEntityId());
    EXPECT_EQ(packet.messageId, krCreateCarMessage::ClassId);
    EXPECT_EQ(steam.packets[1].messageId, krTriggerMessage::ClassId);
    std::vector<uint8_t> expected;
    // The expected payload is six 32-bit words written low byte first, 24 bytes in all. They are
    // the instigator 55, the car's id and the four seat ids car + 1 to car + 4.
    for (const int32_t word : {55, car, car + 1, car + 2, car + 3, car + 4})
        for (int i = 0; i < 4; ++i)
            expected.push_back(uint8_t(uint32_t(word) >> (8 * i)));
    EXPECT_EQ(packet.payload, expected);

    // A return of 1 means the peer's node took the announcement. It builds the car under the
    // host's ids.
    EXPECT_EQ(DeliverFromHost(client.scene, packet.target, packet.messageId, packet.payload), 1);
    ASSERT_EQ(client.node->created, host.node->created);
    EXPECT_EQ(client.FolderOf(car), u"Truck") << "the peers choose among every car folder";
    EXPECT_TRUE(client.relay->heard.empty()) << "firings reach the peers by replication";
    // Only the driver's seat is filled, so the counter moves past car + 1 and no further, though
    // four seat ids were announced.
    EXPECT_EQ(client.scene.GetNextId(), uint32_t(car + 2))
        << "the counter passes the car's and its driver's ids";

    // A direct session's host broadcasts it on the reliable channel.
    host.game.steam = false;
    DirectSendLines direct(*host.directServer);
    host.Fire();
    const std::string announcement = "Reliable " + std::to_string(host.node->GetEntityId()) + " " +
                                     std::to_string(krCreateCarMessage::ClassId) + " 24";
    const std::vector<std::string> calls = direct.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), announcement), 1);
}

TEST(krCreateCar, APeersAnnouncementOfTheWrongSizeOrWithIdsItMayNotUseBuildsNothing)
{
    CarNodeRig rig;
    rig.game.client = true;
    const int32_t target = rig.node->GetEntityId();
    krCreateCarData good{};
    good.car = 0x10100;
    for (int32_t i = 0; i < 4; ++i)
        good.seats[i] = 0x10101 + i;
    const std::array<uint8_t, 24> bytes = EncodeCreateCar(good);
    // A payload of 0, 23 or 25 bytes is refused at delivery, which returns 0. For the 25-byte
    // size, resize pads with a zero.
    for (const size_t size : {size_t(0), size_t(23), size_t(25)})
    {
        std::vector<uint8_t> payload(bytes.begin(), bytes.begin() + std::min(size, bytes.size()));
        payload.resize(size);
        EXPECT_EQ(DeliverFromHost(rig.scene, target, krCreateCarMessage::ClassId, payload), 0) << size;
    }
    std::vector<uint8_t> longer(bytes.begin(), bytes.end());
    longer.push_back(0);
    // The same 25 bytes passed straight to HandleMessage build nothing either.
    rig.node->HandleMessage(krCreateCarMessage::ClassId, longer.data(), int32_t(longer.size()), 0, 0);
    EXPECT_TRUE(rig.node->created.empty());

    const int32_t taken = rig.relay->GetEntityId();
    const uint32_t nextId = rig.scene.GetNextId();
    const int32_t entities = rig.scene.GetEntityCount();
    struct Case
    {
        int32_t car, seat;
    };
    // The refused car ids are 0, -1, the relay's taken id and 0x7FFFFFFF. The refused seat ids are
    // 0, the taken id and the car's own id. Each is delivered, returning 1, but refused with a
    // line.
    for (const Case c : {Case{0, 0x10101}, Case{-1, 0x10101}, Case{taken, 0x10101}, Case{0x7FFFFFFF, 0x10101},
                         Case{0x10100, 0}, Case{0x10100, taken}, Case{0x10100, 0x10100}})
    {
        krCreateCarData hostile = good;
        hostile.car = c.car;
        hostile.seats[2] = c.seat;
        const std::array<uint8_t, 24> wire = EncodeCreateCar(hostile);
        EXPECT_EQ(DeliverFromHost(rig.scene, target, krCreateCarMessage::ClassId, {wire.begin(), wire.end()}),
                  1);
    }
    EXPECT_TRUE(rig.node->created.empty());
    // The seven refusals add no entity and reserve no id.
    EXPECT_EQ(rig.scene.GetEntityCount(), entities);
    EXPECT_EQ(rig.scene.GetNextId(), nextId);
    EXPECT_EQ(rig.console.Count(u"Car announcement refused"), 7);

    // The untouched announcement is then accepted and builds car 0x10100.
    EXPECT_EQ(DeliverFromHost(rig.scene, target, krCreateCarMessage::ClassId, {bytes.begin(), bytes.end()}),
              1);
    EXPECT_EQ(rig.node->created, std::vector<int32_t>{0x10100});
}

} // namespace
