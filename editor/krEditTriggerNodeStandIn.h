#pragma once
// Stand-in for the editor's node base until the editor shell is built: what a
// node shows in the graph (its text lines and two fill colours), the link
// lists of its run-time node that the graph draws and edits, and the settings
// operation the shell opens. Delete when the editor shell lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

// A colour as the editor's windows take it: red in the low byte, then green,
// then blue.
using krColorRef = uint32_t;
constexpr krColorRef krRGB(uint8_t red, uint8_t green, uint8_t blue)
{
    return krColorRef(red) | krColorRef(green) << 8 | krColorRef(blue) << 16;
}

// The lines of text a node shows.
class krNodeTextLines
{
public:
    void SetCount(int32_t count) { lines.resize(size_t(count < 0 ? 0 : count)); }
    // Nothing for a line the node does not have.
    void SetLine(int32_t index, const krString& text)
    {
        if (index >= 0 && size_t(index) < lines.size()) lines[size_t(index)] = text;
    }

    std::vector<krString> lines;
};

// A list of links of the run-time node that the graph shows as arrows.
struct krLinkStorage
{
    std::vector<int32_t>* links = nullptr;
    // 0: the normal links.
    int32_t kind = 0;
};

class krEditNode
{
public:
    virtual ~krEditNode() = default;

    void SetFillColor(krColorRef colour) { fillColor = colour; }
    void SetSelectedFillColor(krColorRef colour) { selectedFillColor = colour; }
    void AddLinkStorage(std::vector<int32_t>* links, int32_t kind) { linkStorages.push_back({links, kind}); }
    // The shell opens a node's settings on a double click.
    void OpenSettings() { OnSettings(); }

    krColorRef fillColor = 0;
    krColorRef selectedFillColor = 0;
    std::vector<krLinkStorage> linkStorages;

protected:
    virtual void OnSettings() {}
};

class krEditTriggerNode : public krEditNode
{
public:
    krNodeTextLines textLines;
};

// The shell asks an entity which editor node it is; a node writes itself in.
KR_MESSAGE_CLASS(krGetNodeMessage, krEditTriggerNode*)
