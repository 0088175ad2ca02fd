#pragma once
// The data files whose readers act on every start tag wherever it stands (game
// settings, car settings): a list of empty elements with their attributes in
// document order under one root element, written as XML text.
#include <string>
#include <utility>
#include <vector>

namespace flatxml
{
using Attributes = std::vector<std::pair<std::string, std::string>>;

struct Element
{
    std::string name;
    Attributes attributes;
};

inline std::string Escaped(const std::string& value)
{
    std::string text;
    for (const char c : value)
        if (c == '&')
            text += "&amp;";
        else if (c == '<')
            text += "&lt;";
        else if (c == '"')
            text += "&quot;";
        else
            text += c;
    return text;
}

class Document
{
public:
    explicit Document(std::string rootName = "Root") : root(std::move(rootName)) {}

    Document& Add(std::string name, Attributes attributes = {})
    {
        elements.push_back({std::move(name), std::move(attributes)});
        return *this;
    }
    // The declaration, the root's start tag and the elements, without the end tag.
    std::string Opened() const
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n";
        for (const Element& element : elements)
        {
            text += "  <" + element.name;
            for (const auto& [name, value] : element.attributes)
                text += " " + name + "=\"" + Escaped(value) + "\"";
            text += "/>\n";
        }
        return text;
    }
    std::string Text() const { return Opened() + "</" + root + ">\n"; }

    std::string root;
    std::vector<Element> elements;
};
} // namespace flatxml
