#pragma once
// The border step of a node's traffic list: from the car-net nodes found
// visible to the hidden ones linked to a visible one (either way round), each
// with its nearest active vis node.
class krCarNet;
class krRacingScene;
class krVisNode;

// Prints "Node has %d traffic nodes". Without a net the lists are emptied.
void krVisBorderTraffic(krVisNode& node, const krCarNet* net, const krRacingScene& scene);
