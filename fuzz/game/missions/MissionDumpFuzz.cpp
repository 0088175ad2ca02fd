// The mission reader on fuzz-made dumps, with every factory of the game's
// registry (the race kinds' too), as the level load reads (flag 1) and as the
// pre-read does (flag 0): a refused read leaves no object and no root; a level
// load's accepted read writes back to a dump that reads again and writes the
// same bytes. Then each script link of the accepted read in merge mode reads
// the input once more as its linked file.
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "game/missions/events/krScriptLink.h"
#include "game/missions/krSerializeFactory.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "game/modes/krModeTriggerClasses.h"
#include "tools/mission/MissionWriter.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
struct Read
{
    std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    std::vector<int32_t> roots;
    bool failed = false;
};

std::unique_ptr<Read> ReadMission(const std::vector<uint8_t>& bytes, uint8_t flag = 1)
{
    auto read = std::make_unique<Read>();
    krSerializeLoad reader;
    reader.scene = read->scene.get();
    for (const krSerializeFactory* factory : GetTriggerFactories())
        reader.AddFactory(*factory);
    krMemoryReadStream stream(bytes, krString(u"Scripts\\Fuzz.krScript"));
    reader.ReadDump(stream, read->roots, flag);
    read->failed = reader.Failed();
    return read;
}

// The input is the file of every script link that merges.
void ReadLinkedFiles(krNetScene& scene, std::string_view input)
{
    std::vector<krMessageReceiver*> links;
    scene.FindAllEntitiesOfClass(links, krScriptLink::ClassId);
    std::vector<std::u16string> names;
    names.reserve(links.size());
    fuzz::FuzzFiles files;
    for (krMessageReceiver* entity : links)
        files.Put(names.emplace_back(static_cast<krScriptLink*>(entity)->ScriptPath().View()).c_str(), input);
    uint8_t unused = 0;
    for (krMessageReceiver* entity : links)
        krSendMessage<krTriggerPreCache>(*entity, unused);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterTriggerClasses();
    RegisterModeTriggerClasses();
    const std::vector<uint8_t> bytes(data, data + size);
    const std::unique_ptr<Read> preRead = ReadMission(bytes, 0);
    FUZZ_CHECK(preRead->roots.size() <= 1);
    if (preRead->failed) FUZZ_CHECK(preRead->scene->GetEntityCount() == 0);

    const std::unique_ptr<Read> first = ReadMission(bytes);
    if (first->failed)
    {
        FUZZ_CHECK(first->roots.empty());
        FUZZ_CHECK(first->scene->GetEntityCount() == 0);
        return 0;
    }
    const std::vector<uint8_t> written = mission::SaveMission(*first->scene, first->roots);
    const std::unique_ptr<Read> second = ReadMission(written);
    FUZZ_CHECK(!second->failed);
    FUZZ_CHECK(second->roots.size() == first->roots.size());
    FUZZ_CHECK(second->scene->GetEntityCount() <= first->scene->GetEntityCount());
    FUZZ_CHECK(mission::SaveMission(*second->scene, second->roots) == written);
    ReadLinkedFiles(*first->scene, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
