#pragma once
// Movies where nothing can show them (no window): every file fails to open, so
// the caller reports it and goes on.
#include "platform/media/MediaSession.h"

namespace media
{

class NullMediaBackend : public MediaBackend
{
public:
    std::unique_ptr<MediaSession> CreateSession(std::string& error) override;
};

} // namespace media
