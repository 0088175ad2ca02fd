#pragma once
// What a compiled visual-script file holds before the node payloads:
// the header, the record table and record 0's exported pins, read and checked
// whole before a script changes anything.
#include "engine/core/base/krString.h"
#include "engine/core/io/krReadStream.h"

#include <cstdint>
#include <vector>

// Record -1: not connected.
struct krScriptFileRef
{
    int32_t record = -1;
    int32_t pin = -1;
};

struct krScriptExportedPin
{
    krString name;
    krScriptFileRef target;
};

struct krScriptFileLayout
{
    struct Record
    {
        uint32_t classId = 0;
        int32_t payloadBytes = 0;
    };

    int32_t blockSize = 0;
    // Records 1 to n - 1.
    std::vector<Record> records;
    std::vector<krScriptExportedPin> callIns;
    std::vector<krString> callOuts;
    std::vector<krString> dataIns;
    std::vector<krScriptExportedPin> dataOuts;

    int32_t RecordCount() const { return int32_t(records.size()) + 1; }
};

// Reads up to the first node payload, where it leaves the stream. False, with a
// reason for the user, when the file is missing, short, foreign or damaged
// there: its counts, names and payload sizes must fit the bytes it holds.
bool ReadScriptFileLayout(krReadStream& stream, krScriptFileLayout& layout, const char*& reason);
