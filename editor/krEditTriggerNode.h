#pragma once
// The editor node with lines of text in its body, below the title band: the
// base of every node that edits a runtime trigger (krEditTrigger).
#include "editor/krEditNode.h"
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
    // Any node, any kind.
    bool CanLinkTo(krEditNode& target, int32_t kind) override;
    bool CanLinkFrom(krEditNode& source, int32_t kind) override;

    krNodeTextLines textLines;
};
