#include "engine/app/console/krFileConsoleBase.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krEmptyStream.h"

#include <algorithm>
#include <climits>

krFileConsoleBase::krFileConsoleBase(const char16_t* sinkName, std::unique_ptr<krWriteStream> stream,
                                     Renderer render, int32_t rewind)
    : stream_(stream ? std::move(stream) : std::make_unique<krEmptyWriteStream>(krString())), render_(render),
      rewind_(rewind)
{
    SetName(krString(sinkName));
}

krFileConsoleBase::~krFileConsoleBase()
{
    // Every entry, so no printing thread reaches a half-destroyed sink.
    if (krConsoleHub* hub = GetOwnerHub())
        while (hub->RemoveSink(this) != 0)
        {
        }
}

void krFileConsoleBase::Output(const krString& text)
{
    if (rewind_ != 0) stream_->Seek(-rewind_, krStream::FromCurrent);
    WriteAndFlush(render_(text));
}

void krFileConsoleBase::WriteAndFlush(const std::string& bytes)
{
    // Write results are not checked: a log that cannot be written is simply not kept.
    stream_->Write(bytes.data(), int32_t(std::min<size_t>(bytes.size(), INT32_MAX)));
    stream_->Flush();
}
