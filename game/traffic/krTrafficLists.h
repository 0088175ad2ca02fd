#pragma once
// The doubly linked lists of the traffic (a route's cars, the wreck lists):
// records linked through their own prev and next, a list known by its head
// and tail.
template <class Item> void krListAppend(Item*& head, Item*& tail, Item* item)
{
    item->prev = tail;
    item->next = nullptr;
    (tail ? tail->next : head) = item;
    tail = item;
}

template <class Item> void krListPrepend(Item*& head, Item*& tail, Item* item)
{
    item->prev = nullptr;
    item->next = head;
    (head ? head->prev : tail) = item;
    head = item;
}

template <class Item> void krListUnlink(Item*& head, Item*& tail, Item* item)
{
    (item->prev ? item->prev->next : head) = item->next;
    (item->next ? item->next->prev : tail) = item->prev;
    item->prev = item->next = nullptr;
}
