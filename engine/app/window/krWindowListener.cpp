/*
 * Keeps the process-wide listener list and answers whether a listener claims a message id, by
 * linear search over its ids.
 */
#include "engine/app/window/krWindowListener.h"

#include <algorithm>

bool krWindowListener::ClaimsMessage(uint32_t message) const
{
    return std::find(messageIds_.begin(), messageIds_.end(), message) != messageIds_.end();
}

std::vector<krWindowListener*>& WindowListeners()
{
    static std::vector<krWindowListener*> listeners;
    return listeners;
}

void AddWindowListener(krWindowListener* listener)
{
    // There is no check for an existing entry: adding a listener twice gives two entries, and
    // RemoveWindowListener takes out only one.
    WindowListeners().push_back(listener);
}

void RemoveWindowListener(krWindowListener* listener)
{
    std::vector<krWindowListener*>& listeners = WindowListeners();
    const auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) listeners.erase(it);
}
