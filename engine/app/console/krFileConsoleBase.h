#pragma once
// What the RTF and plain-text log consoles share: a write stream they own, and
// one write and one flush per line, so the log can be read while the program runs.
// The hub delivers one line at a time, which serialises Output; the sinks hold no lock.
#include "engine/core/console/krConsoleSink.h"
#include "engine/core/io/krWriteStream.h"

#include <cstdint>
#include <memory>
#include <string>

class krFileConsoleBase : public krConsoleSink
{
public:
    void Output(const krString& text) final;

protected:
    // The bytes that one line adds to the file.
    using Renderer = std::string (*)(const krString& text);

    // rewind: bytes that each line first steps back over (a document's closing tail).
    krFileConsoleBase(const char16_t* sinkName, std::unique_ptr<krWriteStream> stream, Renderer render,
                      int32_t rewind);
    // Leaves the hub before the stream goes, which closes the file.
    ~krFileConsoleBase() override;

    void WriteAndFlush(const std::string& bytes);

private:
    std::unique_ptr<krWriteStream> stream_;
    Renderer render_;
    int32_t rewind_;
};
