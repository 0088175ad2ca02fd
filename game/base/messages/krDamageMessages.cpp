/*
 * Sends a bullet hit, falling back to plain damage when the extended message goes unhandled.
 */
#include "game/base/messages/krDamageMessages.h"

int32_t SendBulletDamage(krMessageReceiver& receiver, krExtDamageMessageData& hit)
{
    if (krSendMessage<krExtDamageMessage>(receiver, hit)) return 1;
    return krSendMessage<krDamageMessage>(receiver, hit.damage);
}
