/*
 * Gives each palette button its tool's icon, read from the file system, and a tooltip, and passes
 * mouse moves and presses on to the current palette, if there is one.
 */
#include "editor/krToolButton.h"

#include "editor/krToolPalette.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "platform/ui/IconFile.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Far beyond any icon; a larger file is not read.
constexpr int32_t kMaxIconFileBytes = 1 << 20;

std::shared_ptr<const ui::Icon> ReadIcon(const krString& path)
{
    // A missing file is no error: nothing is printed.
    if (!FileExists(path)) return nullptr;
    const std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    const int32_t size = stream->GetSize();
    // A size of 0 or less, or over 1 MiB, is reported on the console and the file is not read.
    if (size <= 0 || size > kMaxIconFileBytes)
    {
        krConsoleHub::Printf("^1%ls: not an icon file", path);
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A short or failed read keeps only the bytes actually read, so the parser never sees the
    // unread zeros.
    bytes.resize(size_t(std::max(stream->Read(bytes.data(), size), 0)));
    std::string why;
    std::shared_ptr<const ui::Icon> icon = ui::LoadIconFile(bytes, &why);
    if (!icon) krConsoleHub::Printf("^1%ls: %ls", path, krString::FromUtf8(why.c_str()));
    return icon;
}

} // namespace

krToolButton::krToolButton() : ui::Control(ui::ControlKind::PushButton) {}

krToolButton::krToolButton(int32_t toolIndex)
    : ui::Control(ui::ControlKind::PushButton), toolIndex_(toolIndex)
{
}

void krToolButton::SetIcon(const krToolIcon& icon, int32_t /*width*/, int32_t /*height*/)
{
    std::shared_ptr<const ui::Icon> image = ReadIcon(krString::Format(u"Editor\\%ls.ICO", icon.name));
    // Without its picture the button shows the tool's caption: the tools stay told apart.
    if (image)
        ModifyStyle(0, ui::kCsIcon);
    else
    {
        ModifyStyle(ui::kCsIcon, 0);
        SetText(icon.name.ToUtf8());
    }
    ui::Control::SetIcon(std::move(image));
}

void krToolButton::SetToolTip(const krString& text)
{
    // The text is stored even when the tooltip cannot be made, so GetToolTipText still returns it.
    toolTipText_ = text;
    if (!toolTip_.IsCreated() && !toolTip_.Create(*this)) return;
    toolTip_.Activate(true);
    // Only the first call adds the tool, over the client area as it is at that moment; a later
    // call stores the new text but leaves the tool's text unchanged.
    if (toolTip_.GetToolCount() == 0)
    {
        const ui::Size size = GetClientSize();
        toolTip_.AddTool(1, {0, 0, size.cx, size.cy}, text.ToUtf8());
    }
}

bool krToolButton::PreTranslateMessage(const ui::Message& message)
{
    toolTip_.RelayEvent(message);
    return ui::Control::PreTranslateMessage(message);
}

void krToolButton::OnMouseMove(uint32_t flags, ui::Point point)
{
    // The refresh comes before the base handling, and only while a palette is set.
    if (krToolPalette* palette = TheToolPalette()) palette->RefreshToolChecks();
    ui::Control::OnMouseMove(flags, point);
}

void krToolButton::OnLButtonDown(uint32_t flags, ui::Point point)
{
    ui::Control::OnLButtonDown(flags, point);
    if (krToolPalette* palette = TheToolPalette()) palette->SetCurrentTool(toolIndex_);
}
