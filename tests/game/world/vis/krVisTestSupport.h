#pragma once
// Shared pieces of the visibility tests: a scene whose entities have chosen
// ids, and a traffic net of nodes at given positions.
#include "engine/net/krNetScene.h"
#include "game/roadnets/krCarNet.h"

#include <memory>
#include <vector>

// An entity that handles no message.
class VisPlainEntity : public krMessageReceiver
{
    KR_CLASS(VisPlainEntity, krMessageReceiver)
};

// Entities on the stack, added with chosen ids and taken out again at the end.
struct VisEntityScene
{
    ~VisEntityScene()
    {
        for (const std::unique_ptr<VisPlainEntity>& entity : entities)
            scene.DetachEntity(entity.get(), false);
    }
    VisPlainEntity* Add(int32_t id)
    {
        entities.push_back(std::make_unique<VisPlainEntity>());
        scene.AddBorrowedEntityWithId(*entities.back(), id);
        return entities.back().get();
    }

    krNetScene scene;
    std::vector<std::unique_ptr<VisPlainEntity>> entities;
};

inline std::unique_ptr<krCarNet> MakeVisTrafficNet(const std::vector<krVertex>& positions)
{
    auto net = std::make_unique<krCarNet>(krBox{}, nullptr);
    net->Nodes.Resize(uint32_t(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i)
        net->Nodes[i].Position = positions[i];
    return net;
}
