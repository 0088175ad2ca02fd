/*
 * Wraps one game context as a running game; OneContextGame keeps only a reference, so the context
 * must outlive the object returned.
 */
#include "game/root/context/krGameLayerAccess.h"

#include "game/root/context/krContextGame.h"

namespace
{
class OneContextGame : public krContextGame
{
public:
    explicit OneContextGame(krGameContext& context) : context_(context) {}

protected:
    krGameContext* Context() const override { return &context_; }

private:
    krGameContext& context_;
};
} // namespace

std::unique_ptr<krRunningGame> MakeContextRunningGame(krGameContext& context)
{
    return std::make_unique<OneContextGame>(context);
}
