#pragma once
// The system services the editor's code calls: message boxes, the warning
// beep, the colour and file choosers. Each goes to the backend of the calling
// thread's application; without an application they get the answer of a user
// who closes them at once.
#include "platform/ui/Backend.h"

#include <optional>
#include <string>

namespace ui
{

// The button pressed (kId*).
int32_t MessageBox(const std::string& text, const std::string& caption, uint32_t flags = kMbOk,
                   WindowId owner = kNoWindow);
// The sound of a message-box icon (kMbIcon*).
void MessageBeep(uint32_t type);
// The chosen colour; nothing when cancelled.
std::optional<ColorRef> ChooseColor(const ColorRequest& request);
// A safe relative name (IsSafeRelativeName); nothing when cancelled or when the
// answer was not one.
std::optional<std::string> ChooseFile(const FileRequest& request);
// Returns once the user closed the preview.
void ShowPrintPreview(const PrintPreviewRequest& request);

} // namespace ui
