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
    // Places the lights by the transform, schedules their switching and adds
    // them to the layer's scene.
    virtual void Attach(krGameLayer* layer, krMatrix34* transform) = 0;
    virtual void ReadParameters(const krPropertyTable& parameters) = 0;
    // Cancels the switching and puts the lights out.
    virtual void Stop(krGameLayer* layer) = 0;
    virtual void Reset(krGameLayer* layer) = 0;
};
