#pragma once
// What shows an application's windows to a user and brings the user's actions
// back: the backend. It turns input into posted messages, draws the windows as
// they stand, runs the nested loops of modal dialogs, and answers the modal
// services (message boxes, colour and file choosers). Where the base has no
// user it gives the answer of one who closes the box at once.
#include "platform/ui/Printing.h"
#include "platform/ui/UiTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace ui
{

class Application;
class Dialog;
class Window;

struct MessageBoxRequest
{
    std::string text;
    std::string caption;
    // Buttons and icon (kMb*).
    uint32_t flags = kMbOk;
    WindowId owner = kNoWindow;
};

struct ColorRequest
{
    ColorRef initial = 0;
    // The chooser opens with its custom-colour part shown.
    bool fullOpen = false;
    WindowId owner = kNoWindow;
};

struct FileRequest
{
    // Saving lets the user name a new file.
    bool save = false;
    // "Mission files (*.krScript)" and the pattern it shows: "*.krScript".
    std::string filterName;
    std::string pattern;
    // Added to a typed name that has no extension (".krScript"); may be empty.
    std::string defaultExtension;
    std::string initialName;
    WindowId owner = kNoWindow;
};

// Print Preview: the images of the pages Print... would send, shown until the
// user closes the preview.
struct PrintPreviewRequest
{
    std::string title;
    std::vector<PageImage> pages;
    WindowId owner = kNoWindow;
};

// Lists the files a file chooser may offer: names relative to the program's
// data, in the folders the application allows (its mounted data and its write
// folder). The application sets it; without one the chooser offers a name field only.
class FileSource
{
public:
    virtual ~FileSource() = default;
    // The names matching the pattern ("*.krScript", one '*' at most), relative,
    // '\' between folders.
    virtual std::vector<std::string> List(const std::string& pattern) const = 0;
};

class Backend
{
public:
    virtual ~Backend() = default;

    // Turns what the user did since the last call into posted messages. Never waits.
    virtual void Poll(Application& /*app*/) {}
    // Returns once a message may be waiting: posted, or input to poll.
    virtual void Wait(Application& app);
    // Shows the windows as they stand.
    virtual void Present(Application& /*app*/) {}
    // Runs the modal dialog until it ends (or the application quits); the base
    // runs the application's nested loop.
    virtual void RunModal(Application& app, Dialog& dialog);

    // Modal services, each in a nested loop of its own where the user answers.
    // Kept to the standard answers without a user: the default button.
    virtual int32_t MessageBox(Application& app, const MessageBoxRequest& request);
    virtual void Beep(uint32_t /*type*/) {}
    virtual std::optional<ColorRef> ChooseColor(Application& /*app*/, const ColorRequest& /*request*/)
    {
        return std::nullopt;
    }
    virtual std::optional<std::string> ChooseFile(Application& /*app*/, const FileRequest& /*request*/)
    {
        return std::nullopt;
    }

    virtual void ShowPrintPreview(Application& /*app*/, const PrintPreviewRequest& /*request*/) {}

    // The window that takes the keyboard input.
    virtual WindowId GetForegroundWindow(const Application& /*app*/) const { return kNoWindow; }
    // Whether the user holds the key (kVkControl, kVkShift, kVkMenu, ...) now.
    virtual bool IsKeyDown(uint32_t /*key*/) const { return false; }

    // A window joined or left the application.
    virtual void WindowCreated(Window& /*window*/) {}
    virtual void WindowDestroyed(WindowId /*window*/) {}
};

// No user: the loop waits for posted messages only, and a modal dialog is
// cancelled as it opens.
class HeadlessBackend : public Backend
{
public:
    void RunModal(Application& app, Dialog& dialog) override;
};

// The answer a box gets when the user just closes it: OK where there is one,
// else Cancel, else the first button.
int32_t DefaultMessageBoxAnswer(uint32_t flags);

// A name the file choosers may hand out: relative, no ".." part, no drive, no
// empty part, valid UTF-8, no control characters.
bool IsSafeRelativeName(const std::string& name);

} // namespace ui
