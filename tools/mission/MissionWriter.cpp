#include "tools/mission/MissionWriter.h"

#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetSessionStandIn.h"
#include "game/missions/krKeyTriggerStandIn.h"
#include "game/missions/krMissionStandIn.h"
#include "game/missions/krSerializeSave.h"

namespace mission
{

namespace
{
constexpr uint32_t kFirstMissionId = 0x10000;

template <class T> T* Add(krScene& scene, int32_t& id)
{
    auto* node = new T;
    id = scene.AddEntity(node);
    return node;
}
} // namespace

std::unique_ptr<krNetScene> MakeMissionScene()
{
    auto scene = std::make_unique<krNetScene>();
    scene->SetNextEntityId(kFirstMissionId);
    return scene;
}

std::vector<uint8_t> SaveMission(krScene& scene, const std::vector<int32_t>& roots, bool swap)
{
    krSerializeSave writer;
    writer.scene = &scene;
    writer.swapBytes = swap;
    krMemoryWriteStream out;
    writer.WriteDumpTo(out, roots);
    return out.GetBytes();
}

std::vector<uint8_t> DemoMission()
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    return SaveMission(*scene, {});
}

std::vector<uint8_t> StandInMission(int32_t objects, int32_t keyTriggers)
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    std::vector<int32_t> roots(size_t(objects + keyTriggers));
    for (int32_t i = 0; i < objects; ++i)
        Add<krMissionObjectStandIn>(*scene, roots[size_t(i)]);
    for (int32_t i = objects; i < objects + keyTriggers; ++i)
        Add<krKeyTriggerStandIn>(*scene, roots[size_t(i)]);
    return SaveMission(*scene, roots);
}

std::vector<uint8_t> LinkedStandInMission()
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t first = 0, second = 0, third = 0, looped = 0;
    krMissionObjectStandIn* head = Add<krMissionObjectStandIn>(*scene, first);
    krMissionObjectStandIn* middle = Add<krMissionObjectStandIn>(*scene, second);
    krKeyTriggerStandIn* tail = Add<krKeyTriggerStandIn>(*scene, third);
    krMissionObjectStandIn* self = Add<krMissionObjectStandIn>(*scene, looped);
    head->links = {second, looped, 0x7FFF0000};
    middle->links = {third, third};
    tail->links = {first};
    self->links = {looped};
    head->editorRect[0] = 10;
    head->editorRect[3] = -20;
    return SaveMission(*scene, {first});
}

} // namespace mission
