// The engine sound's per-step work: the gear click, the three inputs smoothed
// (the load follows how fast the rpm climbs or falls), and per layer the
// envelopes and which recordings play, how loud and at what pitch.
#include "game/car/state/sounds/krEngineSound.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/devices/audio/krAudio.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kGearClickDelay = 0.1f;
constexpr float kSpeedRate = 0.4f;

// A smoothing rate of the configuration, in [0, 1]; a value that is not a
// number counts as unset.
float Rate(const krPropertyTable& settings, const char16_t* name, float unset)
{
    float rate = settings.Get(name).GetFloat(unset);
    if (std::isnan(rate)) rate = unset;
    return std::clamp(rate, 0.0f, 1.0f);
}

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}
} // namespace

krEngineSound::krEngineSound(krAudio* device) : audio(device) {}

krEngineSound::~krEngineSound()
{
    if (!audio) return;
    for (Layer& layer : layers)
        for (Sound& sound : layer.sounds)
            if (sound.sound) audio->ReleaseSound(sound.sound);
    if (gearClick) audio->ReleaseSound(gearClick);
}

void krEngineSound::Start()
{
    for (Layer& layer : layers)
        for (Sound& sound : layer.sounds)
            if (sound.sound) sound.sound->Play(-1);
}

void krEngineSound::QueueGearClick()
{
    gearClickDelay = kGearClickDelay;
}

float krEngineSound::Normalise(int32_t parameter, float input) const
{
    const Parameter& range = parameters[parameter];
    const float span = range.max - range.min;
    if (span == 0.0f) return 0.0f;
    const float normalised = (input - range.min) / span;
    return std::isnan(normalised) ? 0.0f : std::clamp(normalised, 0.0f, 1.0f);
}

float krEngineSound::Evaluate(const Envelope& envelope, float u)
{
    const std::vector<Point>& points = envelope.points;
    // An envelope without points scales nothing.
    if (points.empty()) return 1.0f;
    if (u <= points.front().x) return points.front().value;
    if (u >= points.back().x) return points.back().value;
    // Here points[i - 1].x < u <= points[i].x, so the span is never 0.
    for (size_t i = 1; i < points.size(); ++i)
        if (u <= points[i].x)
        {
            const Point& a = points[i - 1];
            const Point& b = points[i];
            return a.value + (b.value - a.value) * ((u - a.x) / (b.x - a.x));
        }
    return points.back().value;
}

void krEngineSound::Update(const krPropertyTable& settings, float dt, const krVertex& position,
                           const krVertex& velocity, const float inputs[3])
{
    if (gearClick)
    {
        gearClick->SetPosition(position, velocity);
        if (gearClickDelay > 0.0f && gearClickDelay - dt < 0.0f)
        {
            gearClick->Stop();
            gearClick->Play(0);
        }
    }
    gearClickDelay -= dt;

    const float rpm = Normalise(kRpm, inputs[kRpm]);
    const float speed = Normalise(kSpeed, inputs[kSpeed]);
    values[kRpm] = values[kRpm] + (rpm - values[kRpm]) * Rate(settings, u"V1", 0.1f);
    values[kSpeed] = values[kSpeed] + (speed - values[kSpeed]) * kSpeedRate;
    const float loadTarget = std::clamp((rpm - values[kRpm]) * 3.0f + 0.5f, 0.0f, 1.0f);
    values[kLoad] = values[kLoad] + (loadTarget - values[kLoad]) * Rate(settings, u"V3", 0.2f);

    for (Layer& layer : layers)
        UpdateLayer(layer, position, velocity);
}

void krEngineSound::UpdateLayer(Layer& layer, const krVertex& position, const krVertex& velocity)
{
    for (Sound& sound : layer.sounds)
        if (sound.sound) sound.sound->SetPosition(position, velocity);
    float volumeFactor = 1.0f;
    float pitchFactor = 1.0f;
    for (Envelope& envelope : layer.envelopes)
    {
        envelope.value = Evaluate(envelope, values[envelope.parameter]);
        (envelope.variable == kPitch ? pitchFactor : volumeFactor) *= envelope.value;
    }

    const float v = values[layer.parameter];
    for (Sound& sound : layer.sounds)
    {
        krSound* voice = sound.sound;
        if (!voice) continue;
        if (!(sound.x < v && v <= sound.x + sound.width))
        {
            if (voice->IsPlaying()) voice->Stop();
            continue;
        }
        // A reference pitch of 0 would divide by zero: such a sound keeps its own.
        const bool autopitch = sound.autopitch && sound.referencePitch != 0.0f;
        const float pitch =
            autopitch ? sound.zeroPitch + (1.0f - sound.zeroPitch) * v / sound.referencePitch : 1.0f;
        float fade = 1.0f;
        if (v < sound.fadeInEnd)
            fade = (v - sound.x) / (sound.fadeInEnd - sound.x);
        else if (v > sound.fadeOutStart)
            fade = 1.0f - (v - sound.fadeOutStart) / (sound.x + sound.width - sound.fadeOutStart);
        // Equal power: the squares of two cross-fading volumes sum to one.
        const float volume = volumeFactor * masterVolume * std::sqrt(std::clamp(fade, 0.0f, 1.0f));
        voice->SetVolume(FiniteOr(volume, 0.0f));
        voice->SetPitch(FiniteOr(pitch * pitchFactor, 1.0f));
        if (!voice->IsPlaying()) voice->Play(-1);
    }
}
