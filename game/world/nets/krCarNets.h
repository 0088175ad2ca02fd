#pragma once
// The level's two car navigation nets, traffic first, then AI; the nets are
// scene entities.
class krCarNet;

struct krCarNets
{
    krCarNet* nets[2] = {};
};
