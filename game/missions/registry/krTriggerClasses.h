#pragma once
// The node kinds a mission file may name, in their fixed order: one row per
// kind with its class id and, once the kind is built, the factory that makes
// it (building a kind fills its row in krTriggerClasses.cpp). Every reader of
// missions takes its factories from here; a kind without a factory cannot be
// read (the reader stops at it). Filled once, on first use; main thread only.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class krSerializeFactory;

struct krTriggerClassRow
{
    const char* name;
    int32_t classId;
    // Null while the kind is not built.
    const krSerializeFactory* factory;
};

// The kinds of the table, then the Near event node the editor may save.
inline constexpr int32_t kTriggerClassRowCount = 56;

// Fills the rows when they are empty; later calls change nothing.
void RegisterTriggerClasses();
std::span<const krTriggerClassRow> GetTriggerClassRows();
// The factories of the rows that have one, in row order.
const std::vector<const krSerializeFactory*>& GetTriggerFactories();
// Kinds built above the missions (the race and game modes) fill their rows at
// start-up, before the first mission is read. False when no row has the name.
bool SetTriggerClassFactory(std::string_view name, const krSerializeFactory* factory);
