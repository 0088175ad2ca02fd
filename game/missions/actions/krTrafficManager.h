#pragma once
// The mission's traffic: pre-cached, it builds the traffic's model and routes;
// fired, it runs the traffic from then on (not on a network client, whose
// server runs it; its links are not fired). Its record is the base block alone:
// the pools' sizes come from the configuration. The car finds it in its scene
// and asks whether a traffic car is near. While it runs, each frame works out
// which player sees which car, and each render pass draws them.
#include "game/car/race/krTrafficCarQuery.h"
#include "game/missions/krTrigger.h"
#include "game/traffic/krTraffic.h"

struct krCollisionData;
struct krContact;
struct krRenderContext;
struct krRenderPhaseData;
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
    virtual void OnUpdate(const krUpdateData& step);
    virtual void OnPreRender(const krRenderPhaseData& frame);
    virtual void OnRender(const krRenderContext& pass);
    // A touch on a collision worker marks the car hit and refuses the contact;
    // what the links hear goes out after the collision pass, in touch order.
    virtual void OnCollision(krCollisionData& collision);
    // Level geometry a traffic shape touches is smashed, after the pass; a
    // wreck's contacts get its own friction along its length.
    virtual void OnContact(krContact& contact);

    uint8_t active = 0;
    krTraffic traffic;
};
