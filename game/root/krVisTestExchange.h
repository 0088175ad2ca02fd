#pragma once
// The exchange of a racing-scene pass: each entity of a list is asked with
// krVisTest whether it is visible and how it is to be drawn, and the answers
// are sorted into the pass's result lists.
#include "game/root/krVisibilityMessages.h"

#include <cstdint>
#include <span>
#include <vector>

class krMessageReceiver;

// What the sender puts into the record for the whole list.
struct krVisPass
{
    krCamera* camera = nullptr;
    int32_t passValues[2] = {};
    krRacingScene* visibility = nullptr;
    int32_t passKey = 0;
    int32_t marking = 0; // 0 outside the marking pass
};

// An entity drawn with only the parts it flagged.
struct krVisPartsEntry
{
    krMessageReceiver* entity = nullptr;
    std::vector<uint8_t> partFlags;
};

struct krVisResults
{
    std::vector<krMessageReceiver*> visible;
    std::vector<krMessageReceiver*> draw;
    std::vector<krVisPartsEntry> drawParts;
};

// Appends to the results, in list order: visible entities (when collected),
// entities to draw whole, and those to draw by part. An entity that answers
// invisible is neither listed nor drawn. With "PrintVis" set, one console line
// per entity shows its answers. Null entries (references a node could not
// match) are skipped. Handlers must not change the list while it runs.
void RunVisTestExchange(const krVisPass& pass, std::span<krMessageReceiver* const> entities,
                        krVisResults& results, bool collectVisible);
