#include "engine/net/krSteamSession.h"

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
