/*
 * Plays a cached sample, or a stream from its own decoder, through one mixer voice per sound. Play
 * creates the voice on first use and applies volume, pitch and 3D placement. StartAudio then
 * either queues the whole sample or hands the decoder to the voice's stream thread. Stop ends the
 * stream, stops the voice and passes it to the housekeeping thread. From then on the sound has no
 * voice until the next Play.
 */
#include "engine/devices/audio/XA2Sound.h"

#include "engine/devices/audio/XA2Audio.h"
#include "engine/devices/audio/XA2Listeners.h"
#include "engine/devices/audio/XA2Voice.h"

#include <algorithm>

namespace
{
// The fastest a sound plays, Doppler and pitch together.
constexpr float kMaxFrequencyRatio = 2.0f;
// Start times fall on these many frames.
constexpr uint64_t kPlayBeginGrain = 128;

} // namespace

// Example: -1 gives kLoopInfinite, -5 gives 0 (plays once), 3 stays 3, and a count over
// kMaxLoopCount is clamped to it.
uint32_t BufferLoopCount(int32_t loopCount)
{
    if (loopCount == -1) return audio::kLoopInfinite;
    if (loopCount < 0) return 0;
    return std::min<uint32_t>(uint32_t(loopCount), audio::kMaxLoopCount);
}

uint32_t BufferPlayBegin(float seconds, uint32_t samplesPerSecond)
{
    const double frame = double(seconds) * samplesPerSecond;
    // The negated test also sends NaN and negative times to frame 0.
    if (!(frame > 0.0)) return 0;
    // The frame is rounded down to a multiple of 128: 0.5 s at 44100 Hz is frame 22050, which
    // becomes 22016.
    return uint32_t(std::min(frame, double(UINT32_MAX))) & ~uint32_t(kPlayBeginGrain - 1);
}

XA2Sound::XA2Sound(XA2Audio& device, bool streamed) : device_(device), streamed_(streamed) {}

XA2Sound::~XA2Sound()
{
    Stop();
    decoder_.reset();
}

void XA2Sound::SetVolume(float volume)
{
    StoreVolume(volume);
    // Example: own volume 0.5 in a group at 0.8 applies 0.4.
    effectiveVolume_ = GetParent() ? volume * GetParent()->GetVolume() : volume;
    if (voice_) ApplyVolume();
}

void XA2Sound::ApplyVolume()
{
    // The decoder gets the same volume as the voice.
    const float volume = effectiveVolume_ * fadeFactor_;
    voice_->source->SetVolume(volume);
    if (decoder_) decoder_->SetVolume(volume);
}

krSound* XA2Sound::Clone()
{
    // Only the sample and the 3D setting carry over; position, distances, volume, pitch and fades
    // start at their defaults, and the clone is never streamed.
    auto clone = std::make_unique<XA2Sound>(device_, false);
    clone->SetSample(sample_.Get());
    if (threeD_) clone->Enable3D(curveMode_);
    return device_.AddSound(std::move(clone));
}

void XA2Sound::Play(int32_t loopCount)
{
    loopCount_ = loopCount;
    if (fadeInRate_ > 0.0001f)
    {
        fadeVelocity_ = fadeInRate_;
        // With a fade-in, the factor starts at 0, so ApplyVolume sets volume 0.
        fadeFactor_ = 0.0f;
    }
    else
    {
        fadeFactor_ = 1.0f;
        fadeVelocity_ = 0.0f;
    }
    if (voice_)
    {
        ApplyVolume();
        voice_->source->SetFrequencyRatio(pitch_);
        Place3D();
        // A paused sound resumes.
        if (IsPlaying())
        {
            voice_->source->Start();
            return;
        }
    }
    else if (!MakeVoice())
        return;
    StartAudio();
}

bool XA2Sound::MakeVoice()
{
    audio::Mixer* mixer = device_.GetMixer();
    XA2Sample* sample = sample_.Get();
    if (!mixer || !sample) return false;
    auto voice = std::make_unique<XA2Voice>(sample);
    // A stream needs a ring of whole frames; a format without a byte rate has none.
    if (streamed_ && voice->QuarterBytes() == 0) return false;
    // The voice is its own callback, so its buffer ends set its event.
    voice->source = mixer->CreateSourceVoice(sample->Format(), kMaxFrequencyRatio, voice.get());
    if (!voice->source) return false;
    // The voice is stored only once its source exists; on any failure above it is destroyed and
    // gives up its sample reference.
    voice_ = std::move(voice);
    ApplyVolume();
    voice_->source->SetFrequencyRatio(pitch_);
    Place3D();
    return true;
}

void XA2Sound::StartAudio()
{
    if (streamed_)
    {
        // The start time is not applied to a stream.
        if (decoder_) voice_->StartStream(*decoder_);
        return;
    }
    XA2Sample& sample = *voice_->sample.Get();
    audio::VoiceBuffer buffer;
    buffer.flags = audio::kBufferEndOfStream;
    buffer.bytes = sample.Size();
    buffer.data = sample.Data();
    buffer.playBegin = BufferPlayBegin(startTime_, sample.Format().samplesPerSecond);
    buffer.loopCount = BufferLoopCount(loopCount_);
    // The voice starts only if the buffer was accepted.
    if (voice_->source->Submit(buffer)) voice_->source->Start();
}

void XA2Sound::Pause()
{
    if (fadeOutRate_ > 0.0001f)
    {
        // With a fade-out, Pause only sets the fade velocity and leaves the voice running.
        fadeVelocity_ = -fadeOutRate_;
        return;
    }
    if (voice_) voice_->source->Stop();
}

void XA2Sound::Stop()
{
    if (!voice_) return;
    // The stream thread is joined before the voice stops, so it cannot submit to a stopped voice.
    voice_->EndStream();
    voice_->source->Stop();
    ReleaseVoice();
}

void XA2Sound::ReleaseVoice()
{
    // voice_ is null afterwards, so the next Play makes a new voice.
    device_.GetHousekeeping().ReleaseVoice(std::move(voice_));
}

void XA2Sound::SetPitch(float ratio)
{
    pitch_ = ratio;
    // A 3D voice's ratio is pitch times Doppler, set in Place3D; setting the pitch alone here
    // would drop the Doppler.
    if (voice_ && !threeD_) voice_->source->SetFrequencyRatio(ratio);
}

void XA2Sound::PlayFrom(float seconds)
{
    startTime_ = seconds;
    if (!voice_) return;
    // The old stream thread must not queue a quarter after the flush.
    voice_->EndStream();
    voice_->source->Stop();
    // Flushing drops every queued buffer so StartAudio begins at the new start time.
    voice_->source->Flush();
    StartAudio();
}

float XA2Sound::GetLength() const
{
    const XA2Sample* sample = sample_.Get();
    if (!sample || sample->Format().averageBytesPerSecond == 0) return 0.0f;
    // Example: 88200 bytes at 44100 bytes per second is 2 seconds.
    return float(sample->Size()) / float(sample->Format().averageBytesPerSecond);
}

audio::SourceVoice* XA2Sound::GetSourceVoice() const
{
    return voice_ ? voice_->source : nullptr;
}

bool XA2Sound::IsPlaying() const
{
    // A paused voice still has buffers queued, so it counts as playing.
    return voice_ && voice_->source->GetState().buffersQueued > 0;
}

void XA2Sound::Enable3D(int32_t curveMode)
{
    threeD_ = true;
    curveMode_ = curveMode;
}

void XA2Sound::SetMinMax(float min, float max)
{
    minDistance_ = min;
    maxDistance_ = max;
}

void XA2Sound::GetMinMax(float& min, float& max) const
{
    min = minDistance_;
    max = maxDistance_;
}

void XA2Sound::SetPosition(const krVertex& position, const krVertex& velocity)
{
    position_ = position;
    velocity_ = velocity;
}

void XA2Sound::Update3D(const audio::Listener3D& listener)
{
    if (voice_ && threeD_) Place3D(listener);
}

void XA2Sound::Place3D()
{
    audio::Listener3D listener;
    // Without 3D or without any listener, the voice keeps its current placement.
    if (threeD_ && device_.GetListeners().FindNearest(position_, listener)) Place3D(listener);
}

void XA2Sound::Place3D(const audio::Listener3D& listener)
{
    const audio::Positioner* positioner = device_.GetPositioner();
    if (!positioner) return;
    audio::Emitter3D emitter;
    emitter.position = ToVec3(position_);
    emitter.velocity = ToVec3(velocity_);
    // Curve mode 0 selects MinMax; every other value selects Inverse.
    emitter.curve = curveMode_ == 0 ? audio::DistanceCurve::MinMax : audio::DistanceCurve::Inverse;
    emitter.minDistance = minDistance_;
    emitter.maxDistance = maxDistance_;
    emitter.rolloffScale = rolloffScale_;
    const audio::Placement placement = positioner->Place(listener, emitter, pitch_, kMaxFrequencyRatio);

    // A sound of several channels is placed as their mix.
    const uint32_t sources = voice_->sample->Format().channels;
    const uint32_t outputs = positioner->Channels();
    float matrix[audio::kMaxChannels * audio::kMaxChannels];
    for (uint32_t d = 0; d < outputs; ++d)
        for (uint32_t s = 0; s < sources; ++s)
            matrix[d * sources + s] = placement.gains[d] / float(sources);
    voice_->source->SetOutputMatrix(sources, outputs, matrix);
    voice_->source->SetFrequencyRatio(placement.doppler * pitch_);
}
