#pragma once
// A console sink for tests: keeps every line it receives.
#include "engine/core/console/krConsoleHub.h"

#include <string>
#include <vector>

class RecordingSink : public krConsoleSink
{
public:
    ~RecordingSink() override
    {
        if (krConsoleHub* hub = GetOwnerHub()) hub->RemoveSink(this);
    }
    void Output(const krString& text) override { lines.emplace_back(text.View()); }
    std::vector<std::u16string> lines;
};
