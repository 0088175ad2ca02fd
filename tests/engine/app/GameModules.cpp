// The app tests run script hosts as the program makes them, with the game's
// script types registered and a game house for the whole run.
#include "game/root/context/krGameHouse.h"
#include "game/root/krGameModules.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The house goes when the tests end, before the hooks it set are destroyed.
class GameModulesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        house_ = std::make_unique<krGameHouse>();
        RegisterGameModules(*house_);
    }
    void TearDown() override { house_.reset(); }

private:
    std::unique_ptr<krGameHouse> house_;
};

[[maybe_unused]] ::testing::Environment* const s_gameModules =
    ::testing::AddGlobalTestEnvironment(new GameModulesEnvironment);
} // namespace
