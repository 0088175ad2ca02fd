/*
 * Writes a replay file in the krReplayFormat layout, in stages. The constructor writes the magic,
 * the two preamble words and the version. The entity id follows when the recorder joins a scene.
 * The set-up follows on the first recorded message, or at Close if none came. Each RecordMessage
 * then appends a 28-byte header and its payload. Close appends the AddTime clock as the end record
 * and drops the stream. Finish turns the closed file straight into the session's krReplay.
 */
#include "game/root/replay/krReplayRecorder.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krWriteStream.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/replay/krReplay.h"
#include "game/root/replay/krReplayFormat.h"
#include "game/root/replay/krReplaySession.h"

#include <bit>
#include <cstring>
#include <vector>

namespace fmt = krReplayFormat;

namespace
{
// Stores little-endian whatever the host order: 0x01020304 becomes the bytes 04 03 02 01.
void PutWord(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}
} // namespace

krString ReplayFileName(const os::LocalTime& time)
{
    // No field is zero-padded.
    return krString::Format(u"Replays\\%d-%d-%d %d-%d-%d-%d.krReplay", time.year, time.month, time.day,
                            time.hour, time.minute, time.second, time.millisecond);
}

void krReplayRecorder::DeclareMessages(krMessageDeclarer<krReplayRecorder>& messages)
{
    messages.Handle<krSceneAdd, &krReplayRecorder::OnSceneAdd>();
    messages.Handle<krUpdate, &krReplayRecorder::OnUpdate>();
}

krReplayRecorder::krReplayRecorder(const krString& fileName, const krString&, krReplaySession* context)
    : context_(context), fileName_(fileName), stream_(OpenFileWrite(fileName, -1))
{
    stream_->Write(fmt::kMagic, 3);
    stream_->WriteInt32(fmt::kPreambleWord1);
    stream_->WriteInt32(fmt::kPreambleWord2);
    stream_->WriteInt32(fmt::kVersion);
    // A nonzero ReplayAutoFlush flushes after every event record.
    autoFlush_ = context->Services().Settings().Get(u"ReplayAutoFlush").GetInt(0) != 0;
}

krReplayRecorder::~krReplayRecorder()
{
    Close();
}

void krReplayRecorder::OnSceneAdd()
{
    // The file has room for one id, before the set-up.
    if (stream_ && !idWritten_) WriteRecorderId();
}

void krReplayRecorder::WriteRecorderId()
{
    // The id must come right after the version, at the position kHeaderOffset assumes.
    stream_->WriteInt32(GetEntityId());
    idWritten_ = true;
}

void krReplayRecorder::WriteReplayHeader()
{
    // A recorder that joined no scene yet still keeps the layout readers expect.
    if (!idWritten_) WriteRecorderId();
    const std::vector<krString> none;
    const krGameLayer* layer = context_->GetGameLayer();
    // Without a layer zero scripts are stored, and a player of that file cannot restart.
    const std::vector<krString>& scripts = layer ? layer->LoadedMissions : none;
    stream_->WriteInt32(int32_t(scripts.size()));
    for (const krString& script : scripts)
        stream_->WriteString(script);
    stream_->WriteInt32(context_->GetLapCount());
    stream_->WriteInt32(context_->GetReservedValue());
    const std::vector<krPlayerSetup>& setups = context_->GetPlayerSetups();
    stream_->WriteInt32(int32_t(setups.size()));
    for (const krPlayerSetup& setup : setups)
    {
        stream_->WriteWideString(setup.name);
        stream_->WriteString(setup.car);
        stream_->Write(setup.carSetup.bytes.data(), int32_t(krCarSetupBlock::kReplayedSize));
        stream_->WriteInt32(setup.aiNumber);
        stream_->WriteInt8(setup.ai ? 1 : 0);
        // The no-slot byte is always written, because the file is stamped with kVersion.
        stream_->WriteInt8(setup.noSlot != 0 ? 1 : 0);
        // Only the first kStoredFactors factors go into the file.
        for (int32_t i = 0; i < fmt::kStoredFactors; ++i)
            stream_->WriteFloat(setup.factors[i]);
    }
    headerWritten_ = true;
}

int32_t krReplayRecorder::RecordMessage(float time, int32_t targetId, int32_t messageId, const void* payload,
                                        int32_t size, int32_t connection1, int32_t connection2)
{
    // Returns 1 even when there is no stream to write to.
    if (!stream_) return 1;
    if (!headerWritten_) WriteReplayHeader();
    // A negative size, or a payload pointer that is null, is written as an empty payload.
    if (size < 0 || (size > 0 && !payload)) size = 0;
    std::vector<uint8_t> record(size_t(fmt::kEventHeaderSize) + size_t(size));
    // The time is stored as its float bit pattern, and the reserved word as 0. A 4-byte payload
    // makes a 32-byte record.
    const uint32_t words[7] = {std::bit_cast<uint32_t>(time), uint32_t(targetId),    uint32_t(messageId), 0,
                               uint32_t(connection1),         uint32_t(connection2), uint32_t(size)};
    for (int i = 0; i < 7; ++i)
        PutWord(record.data() + 4 * i, words[i]);
    if (size > 0) std::memcpy(record.data() + fmt::kEventHeaderSize, payload, size_t(size));
    stream_->Write(record.data(), int32_t(record.size()));
    if (autoFlush_) stream_->Flush();
    return 1;
}

void krReplayRecorder::Close()
{
    if (!stream_) return;
    if (!headerWritten_) WriteReplayHeader();
    // The reader looks for this float in the file's last four bytes.
    stream_->WriteFloat(time_);
    // Once the stream is gone IsOpen is false, and any later Close returns at once.
    stream_.reset();
    if (context_) context_->ForgetReplayRecorder(this);
}

krReplay* krReplayRecorder::Finish()
{
    // The context and file name are kept in locals, because the recorder's members are not used
    // after Release.
    krReplaySession* context = context_;
    const krString fileName = fileName_;
    Close();
    Release(true);
    // The network game is left before the new player reads the file into the session.
    context->LeaveNetworkGame();
    auto made = std::make_unique<krReplay>(fileName, context);
    krReplay& player = *made;
    context->SetReplayPlayer(std::move(made));
    // Restart reloads the level from the file's scripts and rewinds the clock to 0.
    player.Restart();
    return &player;
}
