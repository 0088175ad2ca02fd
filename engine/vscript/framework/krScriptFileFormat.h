#pragma once
// The compiled visual-script file (".XSC"), as the compiler writes it and the
// loader reads it, little-endian throughout:
//   "KR2", blockSize, n (records, record 0 being the script itself),
//   for records 1 .. n-1: classId, payloadBytes,
//   record 0's payload (the script's exported pins), then the node payloads.
// A pin reference is -1 (unconnected) or a record index and a pin index.
#include <cstdint>

namespace krScriptFile
{

inline constexpr char kMagic[3] = {'K', 'R', '2'};
inline constexpr int32_t kHeaderBytes = 11;
inline constexpr int32_t kRecordEntryBytes = 8;
// Header and record 0's four counts: a script without nodes or exports.
inline constexpr int32_t kSmallestFileBytes = 27;
inline constexpr int32_t kNoReference = -1;
// Record, pin and delay of a target in a list.
inline constexpr int32_t kListTargetBytes = 12;

// Record 0's call pins in: Destroy, AddRef, DelRef, then one per exported call
// out; its data pins out: one per exported data in.
inline constexpr int32_t kBuiltInCallIns = 3;
inline constexpr int32_t kMaxExportedCallOuts = 16;
inline constexpr int32_t kMaxExportedDataIns = 16;

} // namespace krScriptFile
