#pragma once
// The car's layered engine sound. A definition file (XML) gives the ranges of
// three inputs (rpm, speed, load) and layers of looping recordings: each layer
// follows one input, each recording covers an interval of it and cross-fades
// with the recordings it overlaps, and envelopes scale a layer's volume and
// pitch by an input. A gear click plays a moment after the car shifts its
// sound gear. Every sound is positional and belongs to the car's volume group.
//
// Definition files are data: a file the reader refuses (too large, not well
// formed, too many records) says "EngineSound error in <file>" and keeps what
// was read before it; numbers that are not finite read as the attribute's
// default, and what reaches a sound is always finite.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <vector>

class krAudio;
class krPropertyTable;
class krSound;
class krVolumeGroup;

// Bounds of what one definition may hold; elements beyond them are refused.
inline constexpr int32_t kMaxEngineSoundFileBytes = 1 << 20;
inline constexpr int32_t kMaxEngineSoundLayers = 64;
inline constexpr int32_t kMaxEngineSoundSounds = 256;
inline constexpr int32_t kMaxEngineSoundEnvelopes = 256;
inline constexpr int32_t kMaxEngineSoundPoints = 16384;

class krEngineSound
{
public:
    // Input and envelope parameters.
    enum : int32_t
    {
        kRpm = 0,
        kSpeed = 1,
        kLoad = 2,
    };
    // What an envelope scales.
    enum : int32_t
    {
        kVolume = 0,
        kPitch = 1,
    };

    struct Parameter
    {
        krString name;
        float min = 0.0f;
        float max = 0.0f;
    };
    struct Sound
    {
        // Below "Audio\NewEngineSounds\".
        krString fileName;
        // Made by Load; the audio device's.
        krSound* sound = nullptr;
        // The interval (x, x + width] of the layer's value, 0..1.
        float x = 0.0f;
        float width = 0.0f;
        // Where the fades against overlapping sounds end and begin.
        float fadeOutStart = 1.0f;
        float fadeInEnd = 0.0f;
        bool autopitch = false;
        // The layer's value at which the recording plays at its own pitch.
        float referencePitch = 0.0f;
        // The pitch at value 0.
        float zeroPitch = 0.0f;
    };
    struct Point
    {
        float x = 0.0f;
        float value = 0.0f;
    };
    struct Envelope
    {
        int32_t parameter = kRpm;
        int32_t variable = kVolume;
        // As the latest update found it.
        float value = 0.0f;
        // Rising X once read.
        std::vector<Point> points;
    };
    struct Layer
    {
        krString name;
        int32_t parameter = kRpm;
        std::vector<Sound> sounds;
        std::vector<Envelope> envelopes;
    };

    // audio: not owned; without one nothing is made or heard.
    explicit krEngineSound(krAudio* audio);
    // Gives every sound back to the device.
    ~krEngineSound();
    krEngineSound(const krEngineSound&) = delete;
    krEngineSound& operator=(const krEngineSound&) = delete;

    // Reads the definition and makes its sounds and the gear click, each in
    // the group when one is given.
    void Load(const krString& fileName, krVolumeGroup* group, float volume);
    // Every layer sound loops; the first update stops those out of range.
    void Start();
    // inputs: rpm, speed and load, in this order; the load is derived from the
    // rpm, so inputs[2] is not read.
    // settings: the smoothing rates "V1" and "V3".
    void Update(const krPropertyTable& settings, float dt, const krVertex& position, const krVertex& velocity,
                const float inputs[3]);
    // The click plays 0.1 seconds after the latest call.
    void QueueGearClick();

    // The reader's step for one start tag (krEngineSoundFile.cpp).
    void OnElement(const char* name, const char** attributes);
    // (v - min) / (max - min) in [0, 1]; 0 for an empty range or a value
    // that is not a number.
    float Normalise(int32_t parameter, float input) const;
    // The envelope at u: the end values outside its points, linear between.
    static float Evaluate(const Envelope& envelope, float u);

    krAudio* GetAudio() const { return audio; }

    krAudio* audio;
    // rpm, speed and load, smoothed and normalised.
    float values[3] = {0.1f, 0.0f, 0.5f};
    krSound* gearClick = nullptr;
    Parameter parameters[3];
    std::vector<Layer> layers;
    float gearClickDelay = 0.0f;
    float masterVolume = 0.0f;
    krString fileName;

private:
    bool ReadDefinition();
    void MakeSounds(krVolumeGroup* group);
    void ComputeFades();
    void UpdateLayer(Layer& layer, const krVertex& position, const krVertex& velocity);
    int32_t sounds_ = 0;
    int32_t envelopes_ = 0;
    int32_t points_ = 0;
    // Set once a bound was passed: later elements are ignored.
    bool overBounds_ = false;
};
