/*
 * Supplies the default backend behaviours: a wait blocks on the application's queue, and a modal
 * dialog runs the application's nested loop until the dialog has ended. A message box is answered
 * from its button flags alone, and the headless backend cancels each modal as it opens.
 */
#include "platform/ui/Backend.h"

#include "platform/os/TextCodec.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"

namespace ui
{

void Backend::Wait(Application& app)
{
    app.GetQueue().WaitForMessage(-1.0);
}

void Backend::RunModal(Application& app, Dialog& dialog)
{
    app.RunModalLoop([&dialog] { return dialog.HasEnded(); });
}

void HeadlessBackend::RunModal(Application& /*app*/, Dialog& dialog)
{
    // Ends the dialog with Cancel without running any loop, so the modal call returns at once.
    dialog.EndDialog(kIdCancel);
}

int32_t Backend::MessageBox(Application& /*app*/, const MessageBoxRequest& request)
{
    return DefaultMessageBoxAnswer(request.flags);
}

int32_t DefaultMessageBoxAnswer(uint32_t flags)
{
    // Only the button bits count, so icon flags never change the answer; for example, kMbYesNo
    // gives kIdNo.
    switch (flags & kMbButtonsMask)
    {
    case kMbOk:
        return kIdOk;
    case kMbOkCancel:
    case kMbYesNoCancel:
    case kMbRetryCancel:
        return kIdCancel;
    case kMbAbortRetryIgnore:
        return kIdAbort;
    case kMbYesNo:
        return kIdNo;
    default:
        return kIdOk;
    }
}

bool IsSafeRelativeName(const std::string& name)
{
    if (name.empty() || !os::IsValidUtf8(name)) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    // A drive ("C:") or any other colon is no part of a relative name.
    if (name.find(':') != std::string::npos) return false;
    size_t start = 0;
    // Each pass takes one part, up to the next separator. The loop also runs at start == size, so
    // a trailing or doubled separator yields an empty part and fails: "a/b/" is rejected, while
    // "a\b" passes.
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        start = end + 1;
    }
    return true;
}

} // namespace ui
