#pragma once
// The mission's traffic: pre-cached, it builds the traffic's model and routes;
// fired, it runs the traffic from then on (not on a network client, whose
// server runs it; its links are not fired). Its record is the base part alone:
// the pools' sizes come from the configuration. The car finds it in its scene
// and asks whether a traffic car is near.
#include "game/car/krTrafficCarQuery.h"
#include "game/missions/krTrigger.h"
#include "game/traffic/krTraffic.h"

struct krUpdateData;

class krTrafficManager : public krTrigger, public krTrafficCarQuery
{
    KR_CLASS(krTrafficManager, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krTrafficManager>& messages);

    krTrafficManager();

    bool IsNearTrafficCar(const krVertex& point) const { return traffic.IsNearTrafficCar(point); }
    bool IsTrafficCarNear(const krVertex& point) const override { return IsNearTrafficCar(point); }

    virtual void OnTriggerPreCache();
    virtual void OnSceneAdd() {}
    virtual void OnSceneDel() {}
    virtual void OnTriggerMessage();
    virtual void OnUpdate(krUpdateData* step);

    uint8_t active = 0;
    krTraffic traffic;
};
