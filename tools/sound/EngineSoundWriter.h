#pragma once
// Engine-sound definitions for tests, fuzz seeds and the demo: the ranges of
// the three inputs and the layers of looping recordings with their envelopes,
// written as the XML the car's engine sound reads. Each layer's sounds and
// envelopes are nested in it and each envelope's points in the envelope.
#include <string>
#include <utility>
#include <vector>

namespace enginesound
{

struct Parameter
{
    // "RPM", "Speed" or "Load".
    std::string name;
    float min = 0.0f;
    float max = 0.0f;
};

struct Sound
{
    // Below "Audio\NewEngineSounds\".
    std::string name;
    float x = 0.0f;
    float width = 0.0f;
    bool autopitch = false;
    float referencePitch = 0.0f;
    float zeroPitch = 0.0f;
};

struct Point
{
    float x = 0.0f;
    float value = 0.0f;
};

struct Envelope
{
    std::string parameter = "RPM";
    // "Volume" or "Pitch".
    std::string variable = "Volume";
    std::vector<Point> points;
};

struct Layer
{
    std::string name;
    std::string parameter = "RPM";
    std::vector<Sound> sounds;
    std::vector<Envelope> envelopes;
};

struct Definition
{
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
};

// Numbers in the shortest form that reads back to the same float.
std::string WriteDefinition(const Definition& definition);

// The demo cars' engine: an engine layer on the rpm with three overlapping
// recordings whose pitch follows the rpm, and a road layer on the speed whose
// volume rises with it.
Definition DemoDefinition();
// The recordings the demo definition names, each with the frequency of its
// tone.
std::vector<std::pair<std::string, double>> DemoTones();

} // namespace enginesound
