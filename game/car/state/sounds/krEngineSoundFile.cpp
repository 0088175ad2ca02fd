// The engine sound's definition file and the sounds it names: read whole up
// to a bound, each start tag acting wherever it stands (a "Sound" or an
// "Envelope" joins the newest layer, a "Point" the newest envelope of it),
// then the sounds made and the cross-fades worked out per layer.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krXmlElements.h"
#include "engine/devices/audio/krAudio.h"
#include "game/car/state/sounds/krEngineSound.h"
#include "game/cardata/krCarAttributes.h"

#include <algorithm>
#include <iterator>

namespace
{
using S = krEngineSound::Sound;
using P = krEngineSound::Point;

// The distance curve's scale of every engine sound.
constexpr float kDistanceScale = 100.0f;
// Applied to the gear click once it is made. Layer sounds instead get their volume on every
// update.
constexpr float kGearClickVolume = 1.5f;

// Any other text gives rpm.
int32_t ParameterOf(const char* value)
{
    // Comparison ignores case. A missing attribute, or any other text such as "Torque", gives rpm.
    if (value && StrEqualNoCase(value, "Speed")) return krEngineSound::kSpeed;
    if (value && StrEqualNoCase(value, "Load")) return krEngineSound::kLoad;
    return krEngineSound::kRpm;
}

// -1 for a name that is none of the three.
int32_t DeclaredParameterOf(const char* value)
{
    if (!value) return -1;
    // "RPM" must be matched here, because ParameterOf returns rpm for unknown text as well.
    if (StrEqualNoCase(value, "RPM")) return krEngineSound::kRpm;
    const int32_t parameter = ParameterOf(value);
    return parameter == krEngineSound::kRpm ? -1 : parameter;
}

void SetAutopitch(S& sound, const char* value)
{
    // Any nonzero integer turns autopitch on.
    sound.autopitch = krCarXml::ToInt(value) != 0;
}

// The fade bounds are not read from the file; ComputeFades derives them from x and width.
constexpr krCarXml::Attribute<S> kSoundAttributes[] = {
    {"Name", &krCarXml::Set<&S::fileName, &krCarXml::ToString>},
    {"X", &krCarXml::Set<&S::x, &krCarXml::ToFloat>},
    {"Width", &krCarXml::Set<&S::width, &krCarXml::ToFloat>},
    {"Autopitch", &SetAutopitch},
    {"Referencepitch", &krCarXml::Set<&S::referencePitch, &krCarXml::ToFloat>},
    {"Zeropitch", &krCarXml::Set<&S::zeroPitch, &krCarXml::ToFloat>},
};
// Points may come in any order; ReadDefinition sorts them by x afterwards.
constexpr krCarXml::Attribute<P> kPointAttributes[] = {
    {"X", &krCarXml::Set<&P::x, &krCarXml::ToFloat>},
    {"Value", &krCarXml::Set<&P::value, &krCarXml::ToFloat>},
};

krSound* MakeSound(krAudio& audio, const krString& file, krVolumeGroup* group)
{
    // A name the definition gives is opened only inside the mounts; one that
    // leaves them plays silence.
    const bool inside = IsNameInsideMounts(file);
    if (!inside) krConsoleHub::Printf("^1EngineSound: %ls is outside the data folders", file);
    // A name outside the mounts loads an empty name in its place.
    krSound* sound = audio.LoadSound(inside ? file : krString(), true, false);
    sound->Enable3D(1);
    sound->SetRolloffScale(kDistanceScale);
    if (group) group->AddChild(sound);
    return sound;
}
} // namespace

void krEngineSound::Load(const krString& file, krVolumeGroup* group, float volume)
{
    fileName = file;
    masterVolume = volume;
    // A failed read only prints this line. Sounds are still made, and fades computed, for whatever
    // was read before the failure.
    if (!ReadDefinition()) krConsoleHub::Printf("EngineSound error in %ls", fileName);
    MakeSounds(group);
    ComputeFades();
}

bool krEngineSound::ReadDefinition()
{
    // A missing file, one of no known size and one over the bound are errors
    // as a malformed one is.
    std::unique_ptr<krReadStream> stream = OpenFileRead(fileName);
    const int32_t size = stream->GetSize();
    // The size is checked before reading, and ReadBoundedStream enforces the same bound again.
    if (size < 0 || size > kMaxEngineSoundFileBytes) return false;
    const std::optional<std::vector<char>> text = ReadBoundedStream(*stream, kMaxEngineSoundFileBytes);
    stream.reset();
    if (!text) return false;
    krXmlElementParser parser([this](const char* name, const char** attributes)
                              { OnElement(name, attributes); });
    const bool parsed = parser.Parse(*text);
    // Sorting runs even after a failed parse. The stable sort keeps points with equal x in file
    // order.
    for (Layer& layer : layers)
        for (Envelope& envelope : layer.envelopes)
            std::stable_sort(envelope.points.begin(), envelope.points.end(),
                             [](const Point& a, const Point& b) { return a.x < b.x; });
    // Passing a bound counts as an error even when the text parsed in full.
    return parsed && !overBounds_;
}

void krEngineSound::OnElement(const char* name, const char** attributes)
{
    // Once a bound is passed, every later element is ignored, including Parameter and Layer.
    if (overBounds_) return;
    // Counts are totals across all layers: the 257th Sound in the file sets overBounds_ and is
    // dropped.
    const auto counted = [this](int32_t& count, int32_t most)
    {
        if (count < most)
        {
            ++count;
            return true;
        }
        overBounds_ = true;
        return false;
    };
    if (StrEqualNoCase(name, "Parameter"))
    {
        const int32_t parameter = DeclaredParameterOf(krXml::Find(attributes, "Name"));
        // A Name other than RPM, Speed or Load drops the whole element.
        if (parameter < 0) return;
        Parameter& declared = parameters[parameter];
        declared.name = krXml::Text(krXml::Find(attributes, "Name"));
        // Reset so that a repeated declaration keeps no old bounds. A missing Min or Max stays 0,
        // and a range of zero makes Normalise return 0.
        declared.min = 0.0f;
        declared.max = 0.0f;
        // Attributes alternate name and value, ending at a null name.
        for (; attributes[0]; attributes += 2)
            if (StrEqualNoCase(attributes[0], "Min"))
                declared.min = krCarXml::ToFloat(attributes[1]);
            else if (StrEqualNoCase(attributes[0], "Max"))
                declared.max = krCarXml::ToFloat(attributes[1]);
    }
    else if (StrEqualNoCase(name, "Layer"))
    {
        // The 65th layer passes the bound.
        if (int32_t(layers.size()) >= kMaxEngineSoundLayers)
        {
            overBounds_ = true;
            return;
        }
        Layer& layer = layers.emplace_back();
        const char* layerName = krXml::Find(attributes, "Name");
        if (layerName) layer.name = krXml::Text(layerName);
        layer.parameter = ParameterOf(krXml::Find(attributes, "Parameter"));
    }
    // Before any layer there is nothing to join: ignored.
    else if (StrEqualNoCase(name, "Sound"))
    {
        // A Sound before any layer is dropped without being counted.
        if (!layers.empty() && counted(sounds_, kMaxEngineSoundSounds))
            krCarXml::Apply(attributes, kSoundAttributes, layers.back().sounds.emplace_back());
    }
    else if (StrEqualNoCase(name, "Envelope"))
    {
        if (layers.empty() || !counted(envelopes_, kMaxEngineSoundEnvelopes)) return;
        Envelope& envelope = layers.back().envelopes.emplace_back();
        envelope.parameter = ParameterOf(krXml::Find(attributes, "Parameter"));
        const char* variable = krXml::Find(attributes, "Variable");
        // Any Variable other than Pitch, or none at all, scales the volume.
        envelope.variable = variable && StrEqualNoCase(variable, "Pitch") ? kPitch : kVolume;
    }
    else if (StrEqualNoCase(name, "Point"))
    {
        // A Point joins only the newest layer's newest envelope. If that layer has no envelope,
        // the point is dropped even when an earlier layer has envelopes.
        if (!layers.empty() && !layers.back().envelopes.empty() && counted(points_, kMaxEngineSoundPoints))
            krCarXml::Apply(attributes, kPointAttributes,
                            layers.back().envelopes.back().points.emplace_back());
    }
}

void krEngineSound::MakeSounds(krVolumeGroup* group)
{
    // Without an audio device every sound pointer stays null, and Update skips null sounds.
    if (!audio) return;
    for (Layer& layer : layers)
        for (Sound& sound : layer.sounds)
            sound.sound =
                MakeSound(*audio, krString::Format(u"Audio\\NewEngineSounds\\%ls", sound.fileName), group);
    gearClick = MakeSound(*audio, krString(u"Audio\\GearClick.wav"), group);
    gearClick->SetVolume(kGearClickVolume);
}

void krEngineSound::ComputeFades()
{
    // With A at x 0, width 0.6 and B at x 0.4, width 0.6, A's fade-out starts at 0.4 and B's
    // fade-in ends at 0.6. At value 0.5 both fades are 0.5, each volume is √0.5, and the squares
    // sum to 1.
    for (Layer& layer : layers)
        for (size_t a = 0; a < layer.sounds.size(); ++a)
        {
            Sound& sound = layer.sounds[a];
            // The defaults give a sound that overlaps nothing a fade of 1 across its whole
            // interval.
            sound.fadeOutStart = 1.0f;
            sound.fadeInEnd = 0.0f;
            for (size_t b = 0; b < layer.sounds.size(); ++b)
            {
                if (b == a) continue;
                const Sound& other = layer.sounds[b];
                // The comparisons are strict, so sounds that only touch, or that start at the same
                // x, set no fade. When several sounds overlap, the last one in list order wins.
                if (other.x < sound.x && sound.x < other.x + other.width)
                    sound.fadeInEnd = other.x + other.width;
                else if (sound.x < other.x && other.x < sound.x + sound.width)
                    sound.fadeOutStart = other.x;
            }
        }
}
