#pragma once
// A button of the mission editor's tool palette: it selects its tool, shows
// the tool's icon ("Editor\<name>.ICO", read through the mounted file systems,
// archives too; its name as caption without one) and the tool's name as its
// tooltip. The palette attaches one
// to each of its template's buttons.
#include "engine/core/base/krString.h"
#include "platform/ui/Controls.h"

#include <cstdint>

// A palette entry's icon: the tool's name and the id of a built-in icon
// (there are none: without its file a button has no image).
struct krToolIcon
{
    krString name;
    uint16_t resourceId = 0;
};

class krToolButton : public ui::Control
{
public:
    // Tool 0: no tool.
    krToolButton();
    explicit krToolButton(int32_t toolIndex);

    int32_t GetToolIndex() const { return toolIndex_; }
    // The file's picture at its own size; width and height only sized the
    // built-in icons. A missing or unreadable file leaves no image, and the
    // button shows the tool's name as its caption instead.
    void SetIcon(const krToolIcon& icon, int32_t width, int32_t height);
    // Stores the text and makes the tooltip (once) with one tool, id 1, over
    // the button; the button's window must exist.
    void SetToolTip(const krString& text);
    const krString& GetToolTipText() const { return toolTipText_; }
    const ui::ToolTip& GetToolTipControl() const { return toolTip_; }

    // The tooltip sees every message first.
    bool PreTranslateMessage(const ui::Message& message) override;

protected:
    // The palette marks its buttons again, then the button moves as any does.
    void OnMouseMove(uint32_t flags, ui::Point point) override;
    // The button takes the press as any does, then the palette selects this tool.
    void OnLButtonDown(uint32_t flags, ui::Point point) override;

private:
    int32_t toolIndex_ = 0;
    krString toolTipText_;
    ui::ToolTip toolTip_;
};
