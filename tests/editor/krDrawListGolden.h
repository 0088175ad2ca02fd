/*
 * Turns a canvas's recorded draw calls into text and compares that text with a file kept under the
 * source tree. Describe writes one call as one line. ExpectDrawListGolden joins those lines, and
 * when RUVEX_WRITE_GOLDENS is 1 it first overwrites the file with them. It then reads the file
 * back and expects it to equal them.
 */
#pragma once
// A canvas's recorded draw list as text, one call a line, compared with its
// golden file under tests/editor/golden (RUVEX_WRITE_GOLDENS=1 rewrites it).
#include "platform/ui/Canvas.h"
#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// A recorded call as one line of text: what, where, with which pen, brush,
// font and colours, inside which clip.
inline std::string Describe(const ui::DrawCall& call)
{
    // Indexed by the kind's underlying value, so its order must follow ui::DrawKind's.
    static const char* const kinds[] = {"rectangle", "fill", "line", "text"};
    char line[256];
    const ui::Rect& r = call.rect;
    // snprintf returns the length it wrote, and n moves past it so each part is appended; for
    // example, a fill of (0,0,10,10) with brush 0xFF0000 gives "fill (0,0,10,10) brush FF0000".
    int n = std::snprintf(line, sizeof line, "%s", kinds[size_t(call.kind)]);
    if (call.kind == ui::DrawKind::Line)
        n += std::snprintf(line + n, sizeof line - size_t(n), " (%d,%d)-(%d,%d) pen %06X/%d", call.from.x,
                           call.from.y, call.to.x, call.to.y, call.penColor, call.penWidth);
    else
        n += std::snprintf(line + n, sizeof line - size_t(n), " (%d,%d,%d,%d)", r.left, r.top, r.right,
                           r.bottom);
    // A rectangle or fill without a brush prints 000000.
    if (call.kind == ui::DrawKind::Rectangle || call.kind == ui::DrawKind::FillRect)
        n += std::snprintf(line + n, sizeof line - size_t(n), " brush %06X",
                           call.brush ? call.brushColor : 0u);
    if (call.kind == ui::DrawKind::Text)
        n += std::snprintf(line + n, sizeof line - size_t(n), " \"%s\" %06X %s %d/%d", call.text.c_str(),
                           call.textColor, call.fontFace.c_str(), call.fontHeight, call.fontWeight);
    if (call.clip)
        std::snprintf(line + n, sizeof line - size_t(n), " clip (%d,%d,%d,%d)", call.clip->left,
                      call.clip->top, call.clip->right, call.clip->bottom);
    return line;
}

inline void ExpectDrawListGolden(const ui::Canvas& canvas, const std::string& golden)
{
    std::string drawn;
    for (const ui::DrawCall& call : canvas.GetCalls())
        drawn += Describe(call) + "\n";
    const std::string path = krSourcePath("tests/editor/golden/" + golden);
    // Only the exact value "1" writes. The write comes before the read, so a rewriting run
    // compares the file with what it just wrote.
    if (const char* write = std::getenv("RUVEX_WRITE_GOLDENS"); write && std::string(write) == "1")
        std::ofstream(path) << drawn;
    std::stringstream kept;
    kept << std::ifstream(path).rdbuf();
    EXPECT_EQ(kept.str(), drawn) << "RUVEX_WRITE_GOLDENS=1 rewrites " << path;
}
