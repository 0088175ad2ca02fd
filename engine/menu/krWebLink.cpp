/*
 * Opens a menu item's web page through the desktop, or remembers a page for later clicks. The page
 * is checked by CheckWebPage before the opener sees it. The window is minimised only after the
 * opener reports success.
 */
#include "engine/menu/krWebLink.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krWebPageCheck.h"
#include "engine/runtime/krEngine.h"
#include "engine/runtime/krEngineHooks.h"
#include "platform/os/WebPage.h"
#include "platform/window/Window.h"

os::Window* krWebLink::TargetWindow() const
{
    // A window given to the constructor wins. Otherwise the engine's window is looked up at each
    // click, and null means nothing is minimised.
    if (window_ != nullptr) return window_;
    krEngineWindow* window = krEngine::Global().GetWindow();
    return window != nullptr ? window->GetDeviceWindow() : nullptr;
}

void krWebLink::OnClicked(krMenuCallData& record)
{
    const krProperty& url = record.properties.Get(u"URL");
    // Without a URL attribute the remembered page is used. It is empty until a Cache click sets
    // one, so CheckWebPage refuses it with "no page".
    const krString page = url.IsPresent() ? url.GetValue() : cachedUrl_;
    // A Cache click stores the page and returns before any check, so an unusable page is kept and
    // only refused later.
    if (record.properties.Get(u"Cache").GetInt(0) != 0)
    {
        cachedUrl_ = page;
        return;
    }
    std::string why;
    const std::optional<std::string> safe = CheckWebPage(page.ToUtf8(), why);
    if (!safe)
    {
        krConsoleHub::Printf("Web link not opened: %s", why.c_str());
        return;
    }
    if (!os::GetWebPageOpener().Open(*safe, why))
    {
        krConsoleHub::Printf("Web link: the browser did not start: %s", why.c_str());
        return;
    }
    if (os::Window* window = TargetWindow()) window->Minimise();
}
