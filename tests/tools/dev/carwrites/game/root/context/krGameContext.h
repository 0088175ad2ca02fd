/*
 * A context holding a lap count that starts at -1, and owning a game layer.
 */
#pragma once
class krGameContext : public krMessageReceiver
{
public:
    int32_t lapCount = -1;
    std::unique_ptr<krGameLayer> gameLayer;
};
