// The scripted camera's record in the mission dump: its own fields, the
// visibility samples in the visibility records' own format (left out of the
// byte-swapped copy), then the base part.
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldStepper.h"

namespace
{
// Positions had no w before this version.
constexpr int32_t kFirstWithFourFloatPositions = 80;
constexpr int32_t kFirstWithSmoothEnd = 36;
constexpr int32_t kFirstOldCamera = 38;
constexpr int32_t kFirstWithStamp = 39;
constexpr int32_t kFirstWithSamples = 43;

void WritePose(krSerializeSave& writer, const krCameraPose& pose)
{
    for (const float value : {pose.position.x, pose.position.y, pose.position.z, pose.position.w})
        writer.WriteFloat(value);
    for (const float value : {pose.orientation.x, pose.orientation.y, pose.orientation.z, pose.orientation.w})
        writer.WriteFloat(value);
    writer.WriteFloat(pose.fov);
}

void ReadPose(krSerializeLoad& reader, krCameraPose& pose, int32_t version)
{
    pose.position.x = reader.ReadFloat();
    pose.position.y = reader.ReadFloat();
    pose.position.z = reader.ReadFloat();
    if (version >= kFirstWithFourFloatPositions) pose.position.w = reader.ReadFloat();
    for (float* value : {&pose.orientation.x, &pose.orientation.y, &pose.orientation.z, &pose.orientation.w})
        *value = reader.ReadFloat();
    pose.fov = reader.ReadFloat();
}

krRacingScene* RacingSceneOf(const krRunningGame* game)
{
    krWorldStepper* world = game ? game->GetWorld() : nullptr;
    return world ? world->racingScene : nullptr;
}
} // namespace

void krCreateCamera::Write(krSerializeSave& writer)
{
    writer.WriteReference(target);
    writer.WriteInt32(mode);
    WritePose(writer, track.start);
    WritePose(writer, track.end);
    for (const float time : track.blendTime)
        writer.WriteFloat(time);
    for (const int32_t flag : track.smoothStart)
        writer.WriteInt32(flag);
    for (const int32_t flag : track.smoothEnd)
        writer.WriteInt32(flag);
    writer.WriteInt32(visStamp);
    if (!writer.swapBytes)
        if (krWriteStream* out = writer.GetStream()) samples.SaveVisNode(*out);
    krTrigger::Write(writer);
}

void krCreateCamera::Read(krSerializeLoad& reader)
{
    const int32_t version = reader.dataVersion;
    reader.ReadReference(target);
    mode = reader.ReadInt32();
    ReadPose(reader, track.start, version);
    ReadPose(reader, track.end, version);
    for (float& time : track.blendTime)
        time = reader.ReadFloat();
    for (int32_t& flag : track.smoothStart)
        flag = reader.ReadInt32();
    for (int32_t channel = 0; channel < krCameraTrack::ChannelCount; ++channel)
        track.smoothEnd[channel] =
            version >= kFirstWithSmoothEnd ? reader.ReadInt32() : track.smoothStart[channel];
    if (version >= kFirstWithStamp) visStamp = reader.ReadInt32();
    if (version >= kFirstWithSamples)
        ReadSamples(reader);
    else if (version >= kFirstOldCamera)
        krConsoleHub::Printf("Old Camera");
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
    const int32_t idBase = racing && krEngine::Global().GetVideo()
                               ? int32_t(uint32_t(racing->GetVisStamp()) - uint32_t(visStamp))
                               : 0;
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
