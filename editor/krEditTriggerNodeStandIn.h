#pragma once
// Stand-in for the editor's trigger-node template until the node kinds are
// built: the text lines a node shows in its body, and the trigger node that
// draws them below the box's title. Delete when the trigger-node template lands.
#include "editor/nodes/krEditNode.h"
#include "engine/core/base/krStringArray.h"

#include <cstdint>

// The lines of text a node shows.
class krNodeTextLines
{
public:
    // Keeps the first lines, adds empty ones.
    void SetCount(int32_t count);
    // Nothing for a line the node does not have; the text is shared.
    void SetLine(int32_t index, const krString& text);
    int32_t GetCount() const { return int32_t(lines.Count()); }
    // Each line one line height below the one before, from the body's corner, inside it.
    void Draw(ui::Canvas& canvas, const ui::Rect& body) const;

    krStringArray lines;
};

class krEditTriggerNode : public krEditNode
{
public:
    // 150 wide; one box high and a line height for each line, and 5.
    ui::Size GetSize() const override;
    // The box, then the lines in the body with the text font and colour.
    void Draw(ui::Canvas& canvas) override;

    krNodeTextLines textLines;
};
