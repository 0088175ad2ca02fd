// The scripted camera's record in the mission dump: its own fields, the
// visibility samples in the visibility records' own format (left out of the
// byte-swapped copy), then the base block.
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldStepper.h"

#include <algorithm>

namespace
{
// Positions had no w before this version.
constexpr int32_t kFirstWithFourFloatPositions = 80;
constexpr int32_t kFirstWithSmoothEnd = 36;
constexpr int32_t kFirstOldCamera = 38;
constexpr int32_t kFirstWithStamp = 39;
constexpr int32_t kFirstWithSamples = 43;

krRacingScene* RacingSceneOf(const krRunningGame* game)
{
    krWorldStepper* world = game ? game->GetWorld() : nullptr;
    return world ? world->racingScene : nullptr;
}
} // namespace

template <class Fields> void krCreateCamera::ListFields(Fields& fields)
{
    fields.Reference(target);
    fields.Int32(mode);
    for (krCameraPose* pose : {&track.start, &track.end})
    {
        fields.XYZW(pose->position, kFirstWithFourFloatPositions);
        fields.XYZW(pose->orientation);
        fields.Float(pose->fov);
    }
    fields.Floats(track.blendTime);
    fields.Int32s(track.smoothStart);
    // Older files ease the end as they ease the start.
    if constexpr (Fields::kReading)
        if (!fields.Has(kFirstWithSmoothEnd)) std::ranges::copy(track.smoothStart, track.smoothEnd);
    fields.Int32s(track.smoothEnd, kFirstWithSmoothEnd);
    fields.Int32(visStamp, kFirstWithStamp);
    // The samples in the visibility records' own format, left out of the
    // byte-swapped copy.
    if constexpr (Fields::kReading)
    {
        if (fields.Has(kFirstWithSamples))
            ReadSamples(fields.reader);
        else if (fields.Has(kFirstOldCamera))
            krConsoleHub::Printf("Old Camera");
    }
    else if (!fields.writer.swapBytes)
        if (krWriteStream* out = fields.writer.GetStream()) samples.SaveVisNode(*out);
}

void krCreateCamera::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCreateCamera::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krCreateCamera::ReadSamples(krSerializeLoad& reader)
{
    ClearSamples();
    krReadStream* in = reader.GetStream();
    if (!in) return;
    const krRacingScene* racing = RacingSceneOf(reader.context);
    krVisNodeLinks links = racing ? racing->GetNodeLinks() : krVisNodeLinks{};
    if (!racing) links.scene = reader.scene;
    // The saved ids move with the level's; without a video device they stay.
    const int32_t idBase =
        racing && Game().GetVideo() ? int32_t(uint32_t(racing->GetVisStamp()) - uint32_t(visStamp)) : 0;
    const krVisReadResult result = samples.Read(links, *in, idBase);
    if (result == krVisReadResult::Matched)
    {
        WatchSamples();
        return;
    }
    ClearSamples();
    // The record's length is unknown: nothing after it can be read.
    if (result == krVisReadResult::Broken) reader.Damage();
}
