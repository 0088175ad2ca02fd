#pragma once
// The level's static collision as one object: made by the level build, kept by
// the world scene and handed to the racing scene for its plain render list. It
// reaches the collision geometries through the world render's node table, so
// it always sees their current state. A damage offer to it is taken and does
// nothing, so no plain damage message follows.
#include "engine/core/base/krClass.h"

class krGameLayer;

class krWorldGeometry : public krMessageReceiver
{
    KR_CLASS(krWorldGeometry, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krWorldGeometry>& messages);

    explicit krWorldGeometry(krGameLayer* layer) : layer(layer) {}

    void OnExtDamage() {}

    // Program-wide, kept across levels: the debug view's two switches.
    static bool ShowFaces;
    static bool ShowWireframe;

    krGameLayer* layer;
};
