#pragma once
// The window-message listeners every run has: text input forwarded to the input
// device's text listeners, and the answer to the window-rectangle query.

// Creates them and adds them to the window's listener list; once at start-up.
void CreateDefaultWindowListeners();
