// Seeds of RaceDeliveryFuzz: what the host of a race sends while two cars
// drive two laps of the writer's course, as one input and one packet each;
// the car node's announcement; the rush player node's messages.
#include "fuzz/game/modes/RaceDeliveryPackets.h"
#include "fuzz/support/SeedFolder.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <algorithm>
#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const ListedCarFolders folders({u"SkarFuzz"});
    RushGame rushGame;
    RaceCoursePeer host;
    // Both the course game and the rush game act as server and over Steam, so the firings below
    // send what a host sends rather than only acting locally.
    host.game.server = host.game.steam = rushGame.server = rushGame.steam = true;
    krCreateCar* carNode = fuzz::AddCarNode(host);
    krRushCreatePlayer* rushNode = fuzz::AddRushNode(host, rushGame, *carNode);
    const std::vector<int32_t> targets = fuzz::RaceDeliveryTargets(host, *carNode, *rushNode);
    // The recorder collects the host's sends into steam.packets, which the loops below turn into
    // seeds.
    SteamSendRecorder steam;
    {
        ActingPeer acting(host.host);
        // Firing the first gate with each car as instigator opens that gate for both cars before
        // the laps start.
        for (const int32_t car : {RaceCoursePeer::kCarA, RaceCoursePeer::kCarB})
            host.Fire(*host.gates[0], car);
    }
    for (int lap = 0; lap < 2; ++lap)
        for (const krCheckpoint* gate : host.gates)
            for (const int32_t car : {RaceCoursePeer::kCarA, RaceCoursePeer::kCarB})
            {
                // Each car in turn is put on the gate and the course updated so it passes there,
                // then moved far away so it is not counted again when the other car's update runs.
                host.Car(car)->at = gate->position;
                host.UpdateCourse();
                host.Car(car)->at = {-500.0f, 0.0f, 0.0f, 0.0f};
            }
    std::vector<uint8_t> race;
    size_t index = 0;
    for (const SteamSendRecorder::Packet& packet : steam.packets)
    {
        // A target the list lacks gives targets.size(); the fuzzer's modulo wraps that to index 0,
        // the first gate. A message missing from the nine likewise gives 9, which wraps to the
        // first message.
        const auto target = std::find(targets.begin(), targets.end(), packet.target) - targets.begin();
        const auto message = std::find(fuzz::kRaceDeliveryMessages.begin(), fuzz::kRaceDeliveryMessages.end(),
                                       packet.messageId) -
                             fuzz::kRaceDeliveryMessages.begin();
        std::vector<uint8_t> one;
        fuzz::AppendPacket(one, uint8_t(target), uint8_t(message), packet.payload);
        // Each packet becomes a seed of its own and is also appended to the two-lap input.
        seeds.Add("packet " + std::to_string(index++), one);
        race.insert(race.end(), one.begin(), one.end());
    }
    seeds.Add("two laps", race);

    // The car node's announcement as the host sends it, a byte short and long,
    // and ids a peer must not use: 0, taken (the first gate's), far beyond.
    steam.packets.clear();
    int32_t instigator = 9;
    krSendMessage<krTriggerMessage>(*carNode, instigator);
    const auto announcement = std::find_if(steam.packets.begin(), steam.packets.end(),
                                           [](const SteamSendRecorder::Packet& packet)
                                           { return packet.messageId == krCreateCarMessage::ClassId; });
    // With no announcement among the car node's sends there is no payload to vary, so the seed run
    // fails.
    if (announcement == steam.packets.end()) return 1;
    // RaceDeliveryTargets pushes the car node and then the rush node last, so size minus two is
    // the car node's index.
    const uint8_t target = uint8_t(targets.size() - 2);
    const uint8_t message = fuzz::RaceDeliveryMessageIndex(krCreateCarMessage::ClassId);
    const std::vector<uint8_t>& payload = announcement->payload;
    const auto add = [&](const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> one;
        fuzz::AppendPacket(one, target, message, bytes);
        seeds.Add(name, one);
    };
    add("car announcement", payload);
    add("car announcement a byte short", {payload.begin(), payload.end() - 1});
    std::vector<uint8_t> longer = payload;
    longer.push_back(0);
    add("car announcement a byte long", longer);
    // targets[0] is the first gate's entity id, so that seed names an id already taken.
    for (const int32_t id : {0, targets[0], 0x7FFFFFFF})
    {
        std::vector<uint8_t> hostile = payload;
        // Bytes 4 to 7 are overwritten with the id, low byte first; 0x7FFFFFFF becomes FF FF FF
        // 7F.
        for (int i = 0; i < 4; ++i)
            hostile[size_t(4 + i)] = uint8_t(uint32_t(id) >> (8 * i));
        add("car announcement naming " + std::to_string(id), hostile);
    }

    // The rush player node's choice, the car and the details, in the host's
    // order, then each message a byte short and long.
    steam.packets.clear();
    {
        ActingPeer acting(host.host);
        host.Fire(*rushNode, 0);
    }
    std::vector<uint8_t> rush;
    for (const SteamSendRecorder::Packet& packet : steam.packets)
    {
        const auto at = std::find(targets.begin(), targets.end(), packet.target) - targets.begin();
        // RaceDeliveryMessageIndex returns 0 for a message it lacks, so such a packet still lands
        // on a valid pick.
        fuzz::AppendPacket(rush, uint8_t(at), fuzz::RaceDeliveryMessageIndex(packet.messageId),
                           packet.payload);
        // The announcement stays in the combined input but gets no short or long copy, since those
        // were added above.
        if (packet.messageId == krCreateCarMessage::ClassId) continue;
        const std::string name =
            packet.messageId == krRushCreatePlayer1::ClassId ? "rush choice" : "rush details";
        for (const int change : {-1, 1})
        {
            std::vector<uint8_t> bytes = packet.payload;
            // Resizing by −1 drops the last byte, and by +1 appends a zero byte.
            bytes.resize(bytes.size() + size_t(change));
            std::vector<uint8_t> one;
            fuzz::AppendPacket(one, uint8_t(at), fuzz::RaceDeliveryMessageIndex(packet.messageId), bytes);
            seeds.Add(name + (change < 0 ? " a byte short" : " a byte long"), one);
        }
    }
    // The host's order is the choice, the car and the details; any other count fails the run after
    // the variants were already added.
    if (steam.packets.size() != 3) return 1;
    seeds.Add("rush player", rush);
    return 0;
}
