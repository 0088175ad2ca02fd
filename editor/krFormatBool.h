#pragma once
// The "True" / "False" that node texts and dialogs show for a flag. Only the
// low byte counts (a stored 0x100 reads as false), as the flag bytes of the
// triggers are read.
#include <cstdint>

class krString;

// Writes into the handle's own text (other sharers keep theirs) and returns it.
krString& FormatBool(krString& out, uint32_t value);
