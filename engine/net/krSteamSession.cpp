/*
 * Keeps the program's session pointer, set and read back unchanged, and defines the counter of
 * krSessionFieldDetail, which starts at zero.
 */
#include "engine/net/krSteamSession.h"

#include "engine/net/krSessionField.h"

namespace
{
krSteamSession* programSession = nullptr;
}

void SetProgramSteamSession(krSteamSession* session)
{
    programSession = session;
}

krSteamSession* GetProgramSteamSession()
{
    return programSession;
}

uint32_t krSessionFieldDetail::changes = 0;
