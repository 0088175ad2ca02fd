// Seeds of RaceDeliveryFuzz: what the host of a race sends while two cars
// drive two laps of the writer's course, as one input and one packet each.
#include "fuzz/game/modes/RaceDeliveryPackets.h"
#include "fuzz/support/SeedFolder.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <algorithm>
#include <string>

int main(int argc, char** argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    RaceCoursePeer host;
    host.game.server = host.game.steam = true;
    const std::vector<int32_t> targets = fuzz::RaceDeliveryTargets(host);
    SteamSendRecorder steam;
    {
        ActingPeer acting(host.host);
        for (const int32_t car : {RaceCoursePeer::kCarA, RaceCoursePeer::kCarB})
            host.Fire(*host.gates[0], car);
    }
    for (int lap = 0; lap < 2; ++lap)
        for (const krCheckpoint* gate : host.gates)
            for (const int32_t car : {RaceCoursePeer::kCarA, RaceCoursePeer::kCarB})
            {
                host.Car(car)->at = gate->position;
                host.UpdateCourse();
                host.Car(car)->at = {-500.0f, 0.0f, 0.0f, 0.0f};
            }
    std::vector<uint8_t> race;
    size_t index = 0;
    for (const SteamSendRecorder::Packet& packet : steam.packets)
    {
        const auto target = std::find(targets.begin(), targets.end(), packet.target) - targets.begin();
        const auto message = std::find(fuzz::kRaceDeliveryMessages.begin(), fuzz::kRaceDeliveryMessages.end(),
                                       packet.messageId) -
                             fuzz::kRaceDeliveryMessages.begin();
        std::vector<uint8_t> one;
        fuzz::AppendRacePacket(one, uint8_t(target), uint8_t(message), packet.payload);
        seeds.Add("packet " + std::to_string(index++), one);
        race.insert(race.end(), one.begin(), one.end());
    }
    seeds.Add("two laps", race);
    return 0;
}
