// Packets from the host of a race, through the delivery gate, to a client's
// copy of the course, a car node and a rush player node beside it, with the
// course updated after each: whatever arrives, only what the gate lets through reaches a node, a
// gate holds no more cars than it was told of, the car node builds at most one
// car per announcement or firing under ids that were free, and nothing is read
// past a payload.
#include "fuzz/game/modes/RaceDeliveryPackets.h"
#include "fuzz/support/FuzzCheck.h"
#include "tests/support/krConsoleTestSink.h"

#include <map>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingSink console;
    krConsoleHub::Global()->AddSink(&console);
    {
        const ListedCarFolders folders({u"SkarFuzz"});
        RushGame rushGame;
        RaceCoursePeer client;
        client.game.client = rushGame.client = true;
        krCreateCar* carNode = fuzz::AddCarNode(client);
        krRushCreatePlayer* rushNode = fuzz::AddRushNode(client, rushGame, *carNode);
        const std::vector<int32_t> targets = fuzz::RaceDeliveryTargets(client, *carNode, *rushNode);
        std::map<int32_t, size_t> added;
        size_t carsAsked = 0;
        ActingPeer acting(client.host);
        for (size_t at = 0; at + 4 <= size;)
        {
            const int32_t target = targets[data[at] % targets.size()];
            const int32_t messageId =
                fuzz::kRaceDeliveryMessages[data[at + 1] % fuzz::kRaceDeliveryMessages.size()];
            const size_t length = std::min<size_t>(size_t(data[at + 2] | data[at + 3] << 8), size - at - 4);
            const std::vector<uint8_t> payload(data + at + 4, data + at + 4 + length);
            at += 4 + length;
            // A firing opens the gate for its instigator, or for the at most two
            // cars the course's target node names.
            if (DeliverFromHost(client.scene, target, messageId, payload))
            {
                added[target] += messageId == krTriggerAddCheckpoint::ClassId ? 1
                                 : messageId == krTriggerMessage::ClassId     ? 2
                                                                              : 0;
                if (target == carNode->GetEntityId()) ++carsAsked;
            }
            client.UpdateCourse();
        }
        for (const krCheckpoint* gate : client.gates)
            FUZZ_CHECK(gate->activeCars.size() <= added[gate->GetEntityId()]);
        FUZZ_CHECK(carNode->created.size() <= carsAsked);
        for (const int32_t car : carNode->created)
            FUZZ_CHECK(car > 0 && dynamic_cast<krNewCar*>(client.scene.GetEntity(car)) != nullptr);
    }
    krConsoleHub::Global()->RemoveSink(&console);
    return 0;
}
