#pragma once
// A web-page opener that starts nothing, for tests and fuzzers: it notes every
// page asked for and answers as told. Install it with os::SetWebPageOpener.
#include "platform/os/WebPage.h"

#include <string>
#include <vector>

class RecordingWebPageOpener : public os::WebPageOpener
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
