/*
 * Renders an engine-sound Definition as indented XML through plain string building. Element writes
 * an opening or self-closing tag at two spaces per depth, and End writes the matching closing tag.
 * WriteDefinition calls them in document order, so every Layer and Envelope opened with content
 * must be closed with End after it. DemoDefinition and DemoTones supply matching demo data:
 * DemoTones names exactly the four recordings the demo layers use.
 */
#include "tools/sound/EngineSoundWriter.h"

#include "tools/common/FlatXmlWriter.h"

#include <charconv>

namespace enginesound
{
namespace
{
std::string Number(float value)
{
    char text[32];
    // std::to_chars with no precision gives the shortest text that reads back to the same float:
    // 0.45f becomes "0.45". The 32-byte buffer is larger than any float needs in this form.
    const auto written = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, written.ptr);
}

void Element(std::string& text, int depth, const std::string& name, const flatxml::Attributes& attributes,
             bool empty)
{
    // Depth 2 indents four spaces.
    text.append(size_t(depth) * 2, ' ');
    text += "<" + name;
    for (const auto& [key, value] : attributes)
        text += " " + key + "=\"" + flatxml::Escaped(value) + "\"";
    // empty selects a self-closing tag; otherwise the caller must add End.
    text += empty ? "/>\n" : ">\n";
}

void End(std::string& text, int depth, const std::string& name)
{
    text.append(size_t(depth) * 2, ' ');
    text += "</" + name + ">\n";
}
} // namespace

std::string WriteDefinition(const Definition& definition)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EngineSound>\n";
    // All parameters are written before any layer.
    for (const Parameter& parameter : definition.parameters)
        Element(text, 1, "Parameter",
                {{"Name", parameter.name}, {"Min", Number(parameter.min)}, {"Max", Number(parameter.max)}},
                true);
    for (const Layer& layer : definition.layers)
    {
        // A layer is always opened with content and closed by End after its sounds and envelopes.
        Element(text, 1, "Layer", {{"Name", layer.name}, {"Parameter", layer.parameter}}, false);
        for (const Sound& sound : layer.sounds)
            Element(text, 2, "Sound",
                    {{"Name", sound.name},
                     {"X", Number(sound.x)},
                     {"Width", Number(sound.width)},
                     {"Autopitch", sound.autopitch ? "1" : "0"},
                     {"Referencepitch", Number(sound.referencePitch)},
                     {"Zeropitch", Number(sound.zeroPitch)}},
                    true);
        for (const Envelope& envelope : layer.envelopes)
        {
            // Envelopes come after all of a layer's sounds, each holding its own points.
            Element(text, 2, "Envelope", {{"Parameter", envelope.parameter}, {"Variable", envelope.variable}},
                    false);
            for (const Point& point : envelope.points)
                Element(text, 3, "Point", {{"X", Number(point.x)}, {"Value", Number(point.value)}}, true);
            End(text, 2, "Envelope");
        }
        End(text, 1, "Layer");
    }
    return text + "</EngineSound>\n";
}

Definition DemoDefinition()
{
    Definition demo;
    demo.parameters = {{"RPM", 800.0f, 7000.0f}, {"Speed", 0.0f, 200.0f}, {"Load", 0.0f, 1.0f}};
    // Aggregate order is name, parameter, sounds, envelopes; the last two are filled in below.
    Layer engine{"Engine", "RPM", {}, {}};
    // Each sound's order is name, x, width, autopitch, reference pitch, zero pitch.
    engine.sounds = {{"EngineLow.WAV", 0.0f, 0.45f, true, 0.2f, 0.8f},
                     {"EngineMid.WAV", 0.35f, 0.4f, true, 0.55f, 0.7f},
                     {"EngineHigh.WAV", 0.65f, 0.35f, true, 0.85f, 0.75f}};
    engine.envelopes = {{"Load", "Volume", {{0.0f, 0.6f}, {0.5f, 0.8f}, {1.0f, 1.0f}}}};
    Layer road{"Road", "Speed", {}, {}};
    // The road recording has autopitch off and both pitches at 0.
    road.sounds = {{"Road.WAV", 0.0f, 1.0f, false, 0.0f, 0.0f}};
    road.envelopes = {{"Speed", "Volume", {{0.0f, 0.0f}, {1.0f, 0.5f}}},
                      {"Speed", "Pitch", {{0.0f, 0.9f}, {1.0f, 1.2f}}}};
    demo.layers = {engine, road};
    return demo;
}

std::vector<std::pair<std::string, double>> DemoTones()
{
    return {{"EngineLow.WAV", 90.0}, {"EngineMid.WAV", 140.0}, {"EngineHigh.WAV", 210.0}, {"Road.WAV", 60.0}};
}

} // namespace enginesound
