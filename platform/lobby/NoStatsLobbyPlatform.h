#pragma once
// What a platform without a statistics or image service answers: no stats,
// no achievements and no avatar pictures; every call fails.
#include "platform/lobby/LobbyPlatform.h"

namespace lobby
{

class NoStatsLobbyPlatform : public LobbyPlatform
{
public:
    bool HasStats() const override { return false; }
    bool GetStat(std::string_view, float&) const override { return false; }
    bool SetStat(std::string_view, float) override { return false; }
    bool SetAchievement(std::string_view) override { return false; }
    bool ResetAllStats(bool) override { return false; }
    bool StoreStats() override { return false; }

    bool GetImageSize(int32_t, uint32_t&, uint32_t&) const override { return false; }
    bool GetImageRGBA(int32_t, std::span<uint8_t>) const override { return false; }
};

} // namespace lobby
