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

// Keeps the console lines printed while it lives, at the given hub level.
class ConsoleCapture
{
public:
    explicit ConsoleCapture(int32_t level = 0)
    {
        krConsoleHub::Global()->AddSink(&sink_);
        krConsoleHub::Global()->SetLevel(level);
    }
    ~ConsoleCapture()
    {
        krConsoleHub::Global()->RemoveSink(&sink_);
        krConsoleHub::Global()->SetLevel(0);
    }
    // Lines that contain the text.
    int Count(std::u16string_view text) const
    {
        int n = 0;
        for (const std::u16string& line : sink_.lines)
            if (line.find(text) != std::u16string::npos) ++n;
        return n;
    }
    const std::vector<std::u16string>& Lines() const { return sink_.lines; }

private:
    RecordingSink sink_;
};
