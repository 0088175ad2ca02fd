/*
 * Turns a frame's ImGui draw data into bytes and compares them with the bytes of the previous
 * call. The texture generation and display values come first, then for each command list its three
 * buffer sizes, the raw vertex and index bytes, and each command's fields. Two buffers are swapped
 * on each call, so their storage is reused.
 */
#include "platform/uiimgui/DrawDataRecord.h"

#include <imgui.h>

namespace ui
{
namespace
{

void Append(std::vector<uint8_t>& bytes, const void* data, size_t size)
{
    const auto* from = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
}

// A fold expression appends each value's raw bytes in argument order.
template <class... T> void AppendValues(std::vector<uint8_t>& bytes, const T&... values)
{
    (Append(bytes, &values, sizeof(values)), ...);
}

} // namespace

bool DrawDataRecord::Repeats(const ImDrawData& data, uint64_t textureGeneration)
{
    next_.clear();
    AppendValues(next_, textureGeneration, data.DisplayPos, data.DisplaySize, data.FramebufferScale,
                 data.CmdListsCount);
    for (int n = 0; n < data.CmdListsCount; ++n)
    {
        const ImDrawList& list = *data.CmdLists[n];
        AppendValues(next_, list.VtxBuffer.Size, list.IdxBuffer.Size, list.CmdBuffer.Size);
        Append(next_, list.VtxBuffer.Data, size_t(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        Append(next_, list.IdxBuffer.Data, size_t(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        // Field by field: a command's padding is no part of what it draws.
        for (const ImDrawCmd& command : list.CmdBuffer)
            AppendValues(next_, command.ClipRect, command.TextureId, command.VtxOffset, command.IdxOffset,
                         command.ElemCount, command.UserCallback, command.UserCallbackData);
    }
    // An empty record never matches, so the first call and each call after Forget report new data.
    const bool same = !bytes_.empty() && bytes_ == next_;
    bytes_.swap(next_);
    return same;
}

} // namespace ui
