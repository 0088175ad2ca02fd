// Low may name lowGlobal; high reaches it through what it is handed.
int lowGlobal = 0;

// Only high/ is kept from it.
int LowReach()
{
    return lowEngine::Global();
}
