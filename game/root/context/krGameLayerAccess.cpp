#include "game/root/context/krGameLayerAccess.h"

#include "game/root/context/krContextMissionAnswers.h"
#include "game/root/context/krContextPlayerAnswers.h"
#include "game/root/context/krContextSessionAnswers.h"
#include "game/root/context/krContextWorldAnswers.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/layer/krGameLayer.h"

#include <memory>

namespace
{
krGameLayer* RootLayer()
{
    return GameRoot ? GameRoot->gameLayer.get() : nullptr;
}

class CurrentLayerAccess : public krGameAccess
{
public:
    krShaderParams* GetShaderParams() override
    {
        krGameLayer* layer = RootLayer();
        return layer ? layer->WorldParams : nullptr;
    }
    krScheduler* GetScheduler() override
    {
        krGameLayer* layer = RootLayer();
        return layer ? layer->Scheduler.get() : nullptr;
    }
    krPhysicsWorld* GetPhysicsWorld() override
    {
        krGameLayer* layer = RootLayer();
        return layer ? layer->PhysicsWorld : nullptr;
    }
};
} // namespace

krGameAccess& GameLayerAccess()
{
    static CurrentLayerAccess access;
    return access;
}

namespace
{
// The running game as one game context answers it, one interface at a time.
class ContextGame
    : public krContextMissionAnswers<
          krContextSessionAnswers<krContextWorldAnswers<krContextPlayerAnswers<krContextAnswersBase>>>>
{
};

// Whichever game is the root now.
class RootGame : public ContextGame
{
protected:
    krGameContext* Context() const override { return GameRoot; }
};

class OneContextGame : public ContextGame
{
public:
    explicit OneContextGame(krGameContext& context) : context_(context) {}

protected:
    krGameContext* Context() const override { return &context_; }

private:
    krGameContext& context_;
};
} // namespace

krRunningGame& RootRunningGame()
{
    static RootGame game;
    return game;
}

std::unique_ptr<krRunningGame> MakeContextRunningGame(krGameContext& context)
{
    return std::make_unique<OneContextGame>(context);
}
