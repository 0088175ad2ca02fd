#pragma once
// A web-page opener that starts nothing, for tests: it notes every page asked
// for and answers as told.
#include "platform/os/WebPage.h"

#include <string>
#include <vector>

namespace os
{

class RecordingWebPageOpenerStandIn : public WebPageOpener
{
public:
    bool Open(const std::string& url, std::string& why) override
    {
        opened.push_back(url);
        if (!succeed) why = "no handler";
        return succeed;
    }

    std::vector<std::string> opened;
    bool succeed = true;
};

} // namespace os
