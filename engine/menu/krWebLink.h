#pragma once
// The menu function that opens a web page when its item is clicked: the page
// of the URL attribute, else the page remembered last. A click with Cache
// nonzero only remembers its page. Only http and https pages are opened,
// through the desktop's handler; the game window is minimised once the
// handler has started, and a page refused or a handler that fails to start
// gives one console line. No page is remembered at first.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

namespace os
{
class Window;
}

class krWebLink : public krMenuFunction
{
    KR_CLASS(krWebLink, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krWebLink>& messages)
    {
        messages.Handle<krMenuClicked, &krWebLink::OnClicked>();
    }

    // Null minimises the engine's window at the time of the click.
    explicit krWebLink(os::Window* window = nullptr) : window_(window) {}

    virtual void OnClicked(krMenuCallData& record);

    const krString& GetCachedUrl() const { return cachedUrl_; }

private:
    os::Window* TargetWindow() const;

    os::Window* window_;
    krString cachedUrl_;
};
