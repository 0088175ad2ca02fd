#pragma once
// The lines printed while the program starts, before any console shows them
// (the start-up scripts run before the terminal console opens, and a broken
// Config.cfg would otherwise fail unseen): held, and printed again through the
// hub once a console listens.
#include "engine/core/console/krConsoleHub.h"

#include <cstdint>
#include <vector>

class krHeldConsoleLines : public krConsoleSink
{
public:
    // Holds at most this many lines; the count of the rest is printed after them.
    static constexpr size_t kMostLines = 500;

    // Starts holding the hub's lines.
    explicit krHeldConsoleLines(krConsoleHub* hub);
    ~krHeldConsoleLines() override;

    // Stops holding and prints the held lines, in their order, to the hub's
    // sinks; once only. Called as soon as a console listens: one that listened
    // earlier would hear the lines printed since twice.
    void Release();

    void Output(const krString& text) override;

private:
    krConsoleHub* hub_;
    bool holding_ = true;
    std::vector<krString> lines_;
    int32_t dropped_ = 0;
};
