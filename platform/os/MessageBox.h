#pragma once
// A modal error box with one OK button. No window system is linked yet, so the
// box is written to standard error; a window layer installs its own presenter
// here, and tests install one that records.
#include <string_view>

namespace os
{

// Returns when the user has closed the box. Text and caption are UTF-8.
using MessageBoxPresenter = void (*)(std::string_view caption, std::string_view text);

// Shows the text unchanged; may be called from any thread.
void ShowErrorBox(std::string_view caption, std::string_view text);

// Null restores the standard-error presenter. Returns the one it replaces.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

} // namespace os
