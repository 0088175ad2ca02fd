#pragma once
// Effect files as the tests and the fuzz seeds write them: elements with
// their attributes in document order and nested children, under one root,
// written as XML text. Helpers below write the components the effects read.
#include "tools/common/FlatXmlWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace fxfile
{
using Attributes = std::vector<std::pair<std::string, std::string>>;

struct Element
{
    std::string name;
    Attributes attributes;
    std::vector<Element> children;
};

inline void Write(std::string& text, const Element& element, int depth)
{
    text += std::string(size_t(depth) * 2, ' ') + "<" + element.name;
    for (const auto& [name, value] : element.attributes)
        text += " " + name + "=\"" + flatxml::Escaped(value) + "\"";
    if (element.children.empty())
    {
        text += "/>\n";
        return;
    }
    text += ">\n";
    for (const Element& child : element.children)
        Write(text, child, depth + 1);
    text += std::string(size_t(depth) * 2, ' ') + "</" + element.name + ">\n";
}

class EffectFile
{
public:
    explicit EffectFile(std::string rootName = "FX") : root_{std::move(rootName), {}, {}} {}

    EffectFile& Add(Element element)
    {
        root_.children.push_back(std::move(element));
        return *this;
    }
    std::string Text() const
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        if (root_.children.empty()) return text + "<" + root_.name + "/>\n";
        Write(text, root_, 0);
        return text;
    }

private:
    Element root_;
};

// A camera rumble with its Rumble child; timing holds Start, Start0, Start1, TTL.
inline Element CameraRumble(Attributes timing, float posIntensity, float posRange, float rotIntensity,
                            float rotRange)
{
    return {"CameraRumble",
            std::move(timing),
            {{"Rumble",
              {{"PosIntensity", std::to_string(posIntensity)},
               {"PosRange", std::to_string(posRange)},
               {"RotIntensity", std::to_string(rotIntensity)},
               {"RotRange", std::to_string(rotRange)}},
              {}}}};
}

struct Ramp
{
    std::string name;
    std::string start, stop, time;
};

// A variable controller with one Var child per ramp; attributes hold its
// timing and Repeat.
inline Element VarController(Attributes attributes, const std::vector<Ramp>& ramps)
{
    Element controller{"VarController", std::move(attributes), {}};
    for (const Ramp& ramp : ramps)
        controller.children.push_back(
            {"Var",
             {{"Name", ramp.name}, {"Start", ramp.start}, {"Stop", ramp.stop}, {"Time", ramp.time}},
             {}});
    return controller;
}

inline Element DestroyEffect(std::string pattern)
{
    return {"DestroyEffect", {{"FileName", std::move(pattern)}}, {}};
}
} // namespace fxfile
