/*
 * A class of four methods; only Declared is marked inline here.
 */
#pragma once

class Thing
{
public:
    void Hidden();
    inline void Declared();
    int Fast(int value);
    void Plain();
};
