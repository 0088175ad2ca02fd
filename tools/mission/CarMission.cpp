#include "tools/mission/CarMission.h"

#include "engine/net/krNetScene.h"
#include "game/missions/actions/krCarSettingsBlock.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krCreateChopper.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krStartTrigger.h"
#include "tools/level/DemoLoop.h"
#include "tools/mission/MissionWriter.h"

#include <string_view>

namespace mission
{

namespace
{

DumpBuilder& Floats(DumpBuilder& dump, std::initializer_list<float> values)
{
    for (const float value : values)
        dump.Float(value);
    return dump;
}
} // namespace

std::vector<int32_t> AddDemoCars(krScene& scene, int32_t firstGate)
{
    // The grid stands on the loop's side that runs along -z into the node
    // before the first gate, after the last gate: eight places in two rows of
    // four abreast, 60 apart (the cars are 40 wide and about 85 long), the first place on
    // the inside of the loop, the back row clear of the last gate's pass box.
    const float side = levelfile::DemoLoopNode(levelfile::kDemoGridSide).x;
    krVertex grid[kDemoGridPlaces];
    for (size_t i = 0; i < kDemoGridPlaces; ++i)
        grid[i] = {side + 90.0f - 60.0f * float(i % 4), 0.0f, -70.0f + 95.0f * float(i / 4), 0.0f};
    std::vector<int32_t> ids;
    for (const krVertex& place : grid)
    {
        auto* node = AddNode<krCreateCar>(scene, ids.emplace_back());
        node->carName = krString(u"SkarDemo");
        node->position = place;
        // Unturned: a car looks along its -z, the way round.
        node->orientation = {0.0f, 0.0f, 0.0f, 1.0f};
        node->links = {firstGate};
        // The driver in the seat, thrown out when the car is wrecked.
        node->characterNames[0] = krString(u"Characters\\Player01");
    }
    return ids;
}

std::vector<uint8_t> CarMission()
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t root = 0, car = 0, chopper = 0, relay = 0;
    krStartTrigger* start = AddNode<krStartTrigger>(*scene, root);
    krCreateCar* carNode = AddNode<krCreateCar>(*scene, car);
    krCreateChopper* chopperNode = AddNode<krCreateChopper>(*scene, chopper);
    AddNode<krDummyTrigger>(*scene, relay);
    start->links = {car, chopper};
    carNode->carName = krString(u"SkarOne");
    carNode->position = {10.0f, 0.0f, 20.0f, 0.0f};
    carNode->characterNames[0] = krString(u"Characters\\Player1");
    carNode->settings.SetInt(krCarSettingsBlock::kSkin, 1);
    carNode->settings.SetVariants({2, 0, 1});
    carNode->links = {relay};
    chopperNode->spawn.type = krString(u"Heli");
    return SaveMission(*scene, {root});
}

std::vector<uint8_t> CarRecordSettings()
{
    krCarSettingsBlock block;
    block.SetInt(krCarSettingsBlock::kSkin, 2);
    block.SetVariants({4, 5, 6});
    for (size_t i = 0; i < 4; ++i)
        block.SetFloat(krCarSettingsBlock::kColour + 4 * i, i == 0 ? 0.5f : i == 1 ? 0.25f : 1.0f);
    for (size_t i = krCarSettingsBlock::kReserved; i < krCarSettingsBlock::kSecondCount; ++i)
        block.bytes[i] = uint8_t(i - krCarSettingsBlock::kReserved + 1);
    block.SetInt(krCarSettingsBlock::kSecondCount, 2);
    block.SetInt(krCarSettingsBlock::kSecondList, 7);
    block.SetInt(krCarSettingsBlock::kSecondList + 4, 8);
    return {block.bytes.begin(), block.bytes.end()};
}

DumpBuilder& CarRecord(DumpBuilder& dump, int32_t dataVersion)
{
    const bool fourComponents = dataVersion >= 80;
    dump.String(u"SkarOne");
    Floats(dump, {1.0f, 2.0f, 3.0f});
    if (fourComponents) dump.Float(4.0f);
    Floats(dump, {0.0f, 0.6f, 0.0f, 0.8f});
    Floats(dump, {0.0f, 0.0f, 5.0f});
    if (fourComponents) dump.Float(6.0f);
    if (dataVersion < 3) return dump;
    dump.Float(500.0f).Float(900.0f).Int8(1).Int8(1);
    if (dataVersion < 8) return dump;
    dump.String(u"Driver");
    if (dataVersion < 11) return dump;
    dump.Float(0.25f);
    if (dataVersion < 26) return dump;
    const std::vector<uint8_t> block = CarRecordSettings();
    const std::string_view bytes(reinterpret_cast<const char*>(block.data()), block.size());
    if (dataVersion >= 61)
        dump.Raw(bytes);
    else if (dataVersion >= 59)
    {
        dump.Raw(bytes.substr(0, krCarSettingsBlock::kReserved));
        if (dataVersion >= 60) dump.Raw(bytes.substr(krCarSettingsBlock::kSecondCount));
    }
    else
        dump.Int32(2);
    if (dataVersion < 28) return dump;
    dump.Int8(1);
    if (dataVersion < 30) return dump;
    return dump.Float(0.75f);
}

} // namespace mission
