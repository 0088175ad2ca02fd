#pragma once
// What the nets' tests share: car nets from records written out as the level
// reader hands them over, and the engine's video device as one that keeps its lines
// for the life of the object.
#include "engine/runtime/krEngine.h"
#include "game/level/krLevelData.h"
#include "game/roadnets/krCarNet.h"
#include "tests/support/krRecordingLines.h"

#include <memory>
#include <vector>

inline krLevelCarNode NetRecord(const krVertex& position, std::vector<int32_t> links = {},
                                bool inBounds = true, bool enabled = true)
{
    krLevelCarNode record;
    record.position = position;
    record.links = std::move(links);
    record.track = inBounds ? 1 : 0;
    record.enabled = enabled ? 1 : 0;
    return record;
}

// A net loaded from the records, for the game (none: no game layer).
inline std::unique_ptr<krCarNet> MakeCarNet(const std::vector<krLevelCarNode>& records,
                                            const krBox& levelBounds = {}, krRunningGame* game = nullptr)
{
    auto net = std::make_unique<krCarNet>(levelBounds, game);
    net->Load(records);
    return net;
}

class NetVideo
{
public:
    NetVideo()
    {
        auto owned = std::make_unique<RecordingLines>();
        video = owned.get();
        krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    }
    ~NetVideo() { krEngine::Global().ReleaseDevices(); }
    NetVideo(const NetVideo&) = delete;
    NetVideo& operator=(const NetVideo&) = delete;

    RecordingLines* video;
};
