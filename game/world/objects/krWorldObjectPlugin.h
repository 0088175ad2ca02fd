#pragma once
// The plug-ins a world object may carry: the street light and the traffic
// light, built by the environment renderers and made for the world through
// its entity makers. The object owns its plug-in.
class krGameLayer;
class krPropertyTable;
struct krMatrix34;

class krWorldObjectPlugin
{
public:
    virtual ~krWorldObjectPlugin() = default;
    // Moves the lamps into the world by the object's matrix, adds their lights
    // to the scene and starts their switching. A null matrix leaves them where
    // they are.
    virtual void Place(krGameLayer* layer, const krMatrix34* world) = 0;
    virtual void ReadParameters(const krPropertyTable& parameters) = 0;
    // Cancels the switching and puts the lights out.
    virtual void Disable(krGameLayer* layer) = 0;
    // Starts the switching again (each game reset).
    virtual void Enable(krGameLayer* layer) = 0;
};
