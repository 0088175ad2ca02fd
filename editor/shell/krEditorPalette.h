#pragma once
// The editor's kind registry: the palette's 63 tools by tool number. Tools 1
// to 5 are the editing tools (selection and the four link kinds), 6 to 55 and
// 58 to 62 the node kinds, each with the factory of its kind once its editor
// class exists; 0, 56 and 57 stay "None". A factory answers for its kind's
// runtime class id, which missions store; tool numbers and button ids never
// reach a file. The mission root's factory is the document's, not here.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <span>
#include <vector>

class krEditNodeFactory;
class krToolButton;

inline constexpr int32_t kPaletteTools = 63;

struct krPaletteEntry
{
    krString name{u"None"};
    // Of the built-in icon when the tool's file is missing: there are none.
    int32_t iconId = 0;
    // The tool's button in the palette window.
    int32_t commandId = 0;
    krToolButton* button = nullptr;
    krEditNodeFactory* factory = nullptr;
};

// A row of the palette's table as the program states it.
struct krPaletteTool
{
    int32_t tool = 0;
    int32_t button = 0;
    const char16_t* text = u"";
    // Empty for the editing tools.
    const char16_t* editorClass = u"";
    const char* runtimeClass = "";
};

// The 60 tools named, in tool order.
std::span<const krPaletteTool> PaletteTools();

// Fills the table once; later calls change nothing.
void BuildEditorPalette();
// The 63 entries (built first).
std::span<const krPaletteEntry> EditorPaletteEntries();
// Null for a tool number out of range.
const krPaletteEntry* FindPaletteEntry(int32_t tool);
// The factories in tool order, as a document registers them before it reads a mission.
std::vector<krEditNodeFactory*> EditorFactories();
