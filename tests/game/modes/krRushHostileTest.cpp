// What the rush nodes do with input that is wrong: payloads of any size from
// peers, names without terminators, index answers out of range or of the
// wrong kind, names that would be script, folders missing, answers that name
// no car, slots that do not exist, and dumps whose counts lie.
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/base/krClassId.h"
#include "game/modes/krRushScript.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tests/game/modes/krRushTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

namespace
{

// A rush player node linked to a car node, so a firing that gets through the player node shows up
// as a car built by the car node.
struct OnePlayer : RushRig
{
    OnePlayer()
    {
        player = Add<krRushCreatePlayer>();
        carNode = Add<krCreateCar>();
        player->links = {carNode->GetEntityId()};
    }
    // Whether a firing reached the car node (it builds a car each time).
    size_t Cars() const { return carNode->created.size(); }

    krRushCreatePlayer* player = nullptr;
    krCreateCar* carNode = nullptr;
};

TEST(krRushHostile, OnlyPayloadsOfTheirExactSizeAreHandled)
{
    // "SkarOne" is the only car folder listed, so a choice naming it can be accepted.
    const ListedCarFolders folders({u"SkarOne"});
    OnePlayer rig;
    krRushCarChoice choice;
    choice.carName = krString(u"SkarOne");
    const krRushCarChoiceBytes one = EncodeRushCarChoice(choice);
    krRushPlayerDetails details;
    const krRushPlayerDetailsBytes two = EncodeRushPlayerDetails(details);
    // Each payload is copied to the front of an 800-byte zeroed buffer, so every size from 0 to
    // 800 is tried with real data at the start.
    std::vector<uint8_t> buffer(800, 0);
    std::copy(one.bytes.begin(), one.bytes.end(), buffer.begin());
    for (int32_t size = 0; size <= 800; ++size)
    {
        // The exact size is skipped, so every call in this loop has a wrong size.
        if (size == 576) continue;
        rig.player->HandleMessage(krRushCreatePlayer1::ClassId, buffer.data(), size, 0, 0);
    }
    // No wrong-sized first message reached the car node, and the player record keeps its car
    // "Random".
    EXPECT_TRUE(rig.carNode->carName.IsEmpty());
    EXPECT_EQ(rig.rush.players[0].car.View(), u"Random");
    std::copy(two.bytes.begin(), two.bytes.end(), buffer.begin());
    for (int32_t size = 0; size <= 800; ++size)
    {
        if (size == 784) continue;
        rig.player->HandleMessage(krRushCreatePlayer2::ClassId, buffer.data(), size, 0, 0);
    }
    // The exact size 784 is skipped likewise, and a byte of the player's setup stays as the rig
    // left it.
    EXPECT_EQ(rig.rush.players[0].carSetup.bytes[316], 'P') << "the record is untouched";

    // Through the delivery gate, from the host only and at the exact sizes.
    for (const auto& [id, size] :
         {std::pair{krRushCreatePlayer1::ClassId, 576}, {krRushCreatePlayer2::ClassId, 784}})
    {
        // Each rule must admit one size only, with minimum and maximum equal, and only from host
        // to client.
        const krDeliveryRule* rule = FindDeliveryRule(id);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->minSize, size);
        EXPECT_EQ(rule->maxSize, size);
        EXPECT_EQ(rule->directions, krDeliveryHostToClient);
    }
    // One byte short is refused with 0; the encoded choice at full size is handled with 1, and its
    // name reaches the car node.
    EXPECT_EQ(DeliverFromHost(rig.scene, rig.player->GetEntityId(), krRushCreatePlayer1::ClassId,
                              std::vector<uint8_t>(575)),
              0);
    EXPECT_EQ(DeliverFromHost(rig.scene, rig.player->GetEntityId(), krRushCreatePlayer1::ClassId,
                              std::vector<uint8_t>(one.bytes.begin(), one.bytes.end())),
              1);
    EXPECT_EQ(rig.carNode->carName.View(), u"SkarOne");
}

TEST(krRushHostile, NamesWithoutTerminatorsAreReadTo63Units)
{
    const ListedCarFolders folders({u"SkarOne"});
    OnePlayer rig;
    krRushCarChoiceBytes one;
    // The first 128 bytes and the bytes from 444 up to 572 hold no zero, so neither string field
    // has a terminator.
    std::fill(one.bytes.begin(), one.bytes.begin() + 128, uint8_t('S'));
    std::fill(one.bytes.begin() + 444, one.bytes.begin() + 572, uint8_t('T'));
    krSendMessage<krRushCreatePlayer1>(*rig.player, one);
    // The name read from the unterminated field names no folder, so the car node gets the one
    // listed folder.
    EXPECT_EQ(rig.carNode->carName.View(), u"SkarOne") << "no such folder: the random one";
    // Each pair of 'T' bytes reads as one 16-bit unit 0x5454, and only 63 units are kept from the
    // field.
    EXPECT_EQ(rig.carNode->tuningFile.View(), std::u16string(63, u'\x5454'));

    krRushPlayerDetailsBytes two;
    std::fill(two.bytes.begin(), two.bytes.begin() + 128, uint8_t('N'));
    // The details name is cut at 63 units the same way; the send after it only has to complete.
    EXPECT_EQ(DecodeRushPlayerDetails(two).name.View(), std::u16string(63, u'\x4E4E'));
    krSendMessage<krRushCreatePlayer2>(*rig.player, two);
}

TEST(krRushHostile, IndexAnswersOutOfRangeStopThePlayerAndNameNoController)
{
    const ListedCarFolders folders({u"SkarOne"});
    // There are eight records, 0 to 7, and each answer is out of range or not a finite number: -1,
    // one past the end, 2^40, NaN and infinity.
    for (const char* answer : {"-1", "8", "2^40", "0/0", "math.huge"})
    {
        OnePlayer rig;
        rig.rush.server = rig.rush.steam = true;
        rig.Run((std::string("players['Player 1'] = ") + answer).c_str());
        SteamSendRecorder steam;
        rig.Fire(*rig.player, 0);
        // The player is stopped before anything is sent or any car is built.
        EXPECT_TRUE(steam.packets.empty()) << answer;
        EXPECT_EQ(rig.Cars(), 0u) << answer;
    }
    for (const char* answer : {"-1", "8", "2^40"})
    {
        OnePlayer rig;
        // A controller out of range still lets the car be built, but the AI flag is cleared so the
        // player drives.
        rig.rush.players[0].ai = true;
        rig.Run((std::string("controllers['Player 1'] = ") + answer).c_str());
        rig.Fire(*rig.player, 0);
        ASSERT_EQ(rig.Cars(), 1u);
        EXPECT_FALSE(rig.rush.players[0].ai) << "no controller: the player drives, " << answer;
    }
}

TEST(krRushHostile, IndexAnswersAreRoundedNumbersOrNumericStringsAndAnythingElseIsZero)
{
    // Halves go to the even neighbour (2.5 to 2, 3.5 to 4), -0.4 rounds to 0, a numeric string
    // counts as its number, and any other value, or an error raised in the script, gives 0.
    const struct
    {
        const char* answer;
        int32_t index;
    } cases[] = {{"2", 2},     {"'3'", 3}, {"2.5", 2}, {"3.5", 4},  {"-0.4", 0},
                 {"'abc'", 0}, {"{}", 0},  {"nil", 0}, {"true", 0}, {"error('no')", 0}};
    for (const auto& c : cases)
    {
        OnePlayer rig;
        rig.Run((std::string("function HUD_GetPlayerIndex(name) return ") + c.answer + " end").c_str());
        EXPECT_EQ(AskPlayerIndex(scriptHost, krString(u"Player 1")), c.index) << c.answer;
        // The call must leave the Lua stack as it found it, whether the script answered or raised
        // an error.
        EXPECT_EQ(lua_gettop(rig.host.GetState()), 0) << "the stack as it was";
    }
}

TEST(krRushHostile, ANameIsAValueNeverScriptText)
{
    const ListedCarFolders folders({u"SkarOne"});
    // Each name holds quotes or script fragments that would change the script's meaning if the
    // name were pasted into script text.
    for (const char16_t* name : {u"O'Brien", u"x') os = nil --", u"\"]]..print('no')--"})
    {
        OnePlayer rig;
        rig.player->name = krString(name);
        // The script keeps the name it received in a global, read back below, and answers 3.
        rig.Run("function HUD_GetPlayerIndex(name) heardName = name return 3 end");
        rig.Fire(*rig.player, 0);
        lua_State* state = rig.host.GetState();
        lua_getglobal(state, "heardName");
        // The name arrives exactly as set, and the index 3 reaches the car node.
        EXPECT_EQ(krString::FromUtf8(lua_tostring(state, -1)).View(), name);
        lua_pop(state, 1);
        EXPECT_EQ(rig.Cars(), 1u);
        EXPECT_EQ(rig.carNode->playerIndex, 3);
    }
}

TEST(krRushHostile, WithoutCarFoldersNoCarIsChosen)
{
    const ListedCarFolders folders({});
    OnePlayer rig;
    // A name already on the car node is left alone when no folder can be chosen.
    rig.carNode->carName = krString(u"Kept");
    ConsoleCapture console;
    rig.Fire(*rig.player, 0);
    EXPECT_EQ(rig.carNode->carName.View(), u"Kept");
    EXPECT_EQ(rig.Cars(), 0u);
    EXPECT_EQ(rig.rush.players[0].car.View(), u"Random");
    // The lack of folders is reported on the console at least once.
    EXPECT_GE(console.Count(u"No car folders"), 1);
}

TEST(krRushHostile, DetailsGoIntoCarsOnlyAndSlotsTheGameHas)
{
    const ListedCarFolders folders({u"SkarOne"});
    OnePlayer rig;
    TestProp* prop = rig.Entity<TestProp>();
    // The player's link answers with a prop, which is no car.
    TestTargets* answer = rig.Add<TestTargets>();
    answer->ids = {prop->GetEntityId()};
    rig.player->links = {answer->GetEntityId()};
    rig.Fire(*rig.player, 0);
    krTriggerTargets targets;
    krSendMessage<krGetTriggerTarget>(*rig.player, targets);
    // With no car made through its link, the node answers the target query with nothing and the
    // record holds no car id.
    EXPECT_TRUE(targets.empty()) << "no car: the node names nothing";
    EXPECT_EQ(rig.rush.players[0].carEntityId, 0);

    // Only slot 0 exists, so 5 and -7 name no slot: the car is still built, but slot 0 is bound to
    // it only when the slot asked for is 0.
    for (const int32_t slot : {5, -7, 0})
    {
        OnePlayer slotted;
        slotted.AddSlot();
        slotted.rush.players[0].localSlot = slot;
        slotted.Fire(*slotted.player, 0);
        ASSERT_EQ(slotted.Cars(), 1u);
        EXPECT_EQ(slotted.rush.slots[0].car, slot == 0 ? slotted.carNode->created[0] : 0) << slot;
    }
}

TEST(krRushHostile, ARushStartLinkedToPlayerNodesStartsTheirCars)
{
    const ListedCarFolders folders({u"SkarOne"});
    OnePlayer rig;
    auto* start = rig.Add<krRushStart>();
    start->subjects = {rig.player->GetEntityId()};
    // Fired before its subject has built a car, the start makes no driver; once the player node
    // has fired, it makes one.
    rig.Fire(*start, 0);
    EXPECT_TRUE(start->createdDrivers.empty()) << "a node that made no car names none";
    rig.Fire(*rig.player, 0);
    rig.Fire(*start, 0);
    EXPECT_EQ(start->createdDrivers.size(), 1u);
}

TEST(krRushHostile, DumpsWhoseCountsLieAreRefused)
{
    // Each count is false: after it the dump holds a single 0, whether the count is negative, huge
    // or 3.
    for (const int32_t count : {-1, 0x7FFFFFFF, 3})
    {
        for (const char* kind : {"krRushStart", "krRushEndGame"})
        {
            RushRig rig;
            ConsoleCapture console;
            mission::DumpBuilder dump;
            dump.Header(86, 1).NewObject(0, ComputeClassId(kind));
            // The end-game node's three leading ints come before its list count.
            if (std::string_view(kind) == "krRushEndGame") dump.Int32(1).Int32(2).Int32(3);
            dump.Int32(count).Int32(0);
            // Load gives no roots and leaves no entity in the scene, so a node read only in part
            // is not kept.
            EXPECT_TRUE(rig.Load(dump.Bytes()).empty()) << kind << " " << count;
            EXPECT_EQ(rig.scene.GetEntityCount(), 0) << kind;
        }
    }
}

} // namespace
