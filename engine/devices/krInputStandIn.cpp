/*
 * Keeps the text listeners in a vector with the one added last at the front, as the base interface
 * describes, while every key query answers false.
 */
#include "engine/devices/krInputStandIn.h"
#include "engine/devices/krTextListener.h"

#include <algorithm>

void krInputStandIn::AddTextListener(krTextListener* listener)
{
    // Erasing first means adding a listener that is already listed moves it to the front rather
    // than listing it twice.
    std::erase(textListeners_, listener);
    listener->listening = true;
    textListeners_.insert(textListeners_.begin(), listener);
}

void krInputStandIn::RemoveTextListener(krTextListener* listener)
{
    const auto found = std::find(textListeners_.begin(), textListeners_.end(), listener);
    // A listener that is not on the list keeps its listening flag as it was.
    if (found == textListeners_.end()) return;
    textListeners_.erase(found);
    listener->listening = false;
}
