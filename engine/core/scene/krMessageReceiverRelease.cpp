// The receiver's ties to its scene live beside the scene, so base stays below it.
#include "engine/core/base/krMessageReceiver.h"

#include "engine/core/scene/krScene.h"

krMessageReceiver::~krMessageReceiver()
{
    if (ownerScene_) ownerScene_->RemoveEntity(this, 0);
}

void krMessageReceiver::Release(bool flag)
{
    if (ownerScene_)
        ownerScene_->DeleteEntity(this, flag);
    else
        delete this;
}
