#pragma once
// A canvas's recorded draw calls drawn into an ImGui draw list: device pixels
// from an origin on the screen, inside a clip rectangle, text in ImGui's
// built-in font scaled to the recorded height (a bold font drawn twice).
#include "platform/ui/Canvas.h"

#include <vector>

struct ImDrawList;
struct ImVec2;
struct ImVec4;

namespace ui
{

void ReplayCanvas(ImDrawList& list, const std::vector<DrawCall>& calls, const ImVec2& origin,
                  const ImVec4& clip);

} // namespace ui
