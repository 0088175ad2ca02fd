/*
 * Forwards each service to the backend of Application::Current(), passing the application along
 * where the backend takes it. With no current application, MessageBox answers
 * DefaultMessageBoxAnswer for its flags, ChooseColor and ChooseFile give nothing, and the beep and
 * the preview do nothing. ChooseFile also adds the request's default extension to a name with no
 * dot in its last part, and it refuses any result that is not a safe relative name.
 */
#include "platform/ui/Services.h"

#include "platform/ui/Application.h"

namespace ui
{

int32_t MessageBox(const std::string& text, const std::string& caption, uint32_t flags, WindowId owner)
{
    Application* app = Application::Current();
    const MessageBoxRequest request{text, caption, flags, owner};
    return app ? app->GetBackend().MessageBox(*app, request) : DefaultMessageBoxAnswer(flags);
}

void MessageBeep(uint32_t type)
{
    if (Application* app = Application::Current()) app->GetBackend().Beep(type);
}

std::optional<ColorRef> ChooseColor(const ColorRequest& request)
{
    Application* app = Application::Current();
    return app ? app->GetBackend().ChooseColor(*app, request) : std::nullopt;
}

void ShowPrintPreview(const PrintPreviewRequest& request)
{
    if (Application* app = Application::Current()) app->GetBackend().ShowPrintPreview(*app, request);
}

std::optional<std::string> ChooseFile(const FileRequest& request)
{
    Application* app = Application::Current();
    if (!app) return std::nullopt;
    std::optional<std::string> name = app->GetBackend().ChooseFile(*app, request);
    if (!name) return std::nullopt;
    // A typed name without an extension takes the chooser's.
    const size_t part = name->find_last_of("/\\");
    // The search for a dot starts after the last slash or backslash: "dir.v2/notes" takes the
    // extension, while ".hidden" counts as already having one.
    const size_t dot = name->find('.', part == std::string::npos ? 0 : part + 1);
    if (dot == std::string::npos) *name += request.defaultExtension;
    if (!IsSafeRelativeName(*name)) return std::nullopt;
    return name;
}

} // namespace ui
