// Low may name lowGlobal; high reaches it through what it is handed.
int lowGlobal = 0;
