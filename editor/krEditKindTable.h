#pragma once
// The node kinds the palette places from "Text Note" to "Hurt Entity", in the
// order the palette makes their factories: each kind's palette entry (whose
// texts the palette's table holds), the runtime class it is (whose id its
// factory answers for and saved missions store), and where its nodes keep
// their links. Kind 1 is the target links, kind 2 the subject links, as the
// runtime triggers name their lists.
#include "editor/krEditNode.h"

#include <cstdint>
#include <span>

struct krEditKind
{
    int32_t entry = 0;
    int32_t runtimeClassId = 0;
    // Registers the kind's link storages and slots on a node of the kind (one
    // whose class derives from the runtime class).
    void (*registerLinks)(krEditNode& node) = nullptr;
};

std::span<const krEditKind> EditorKinds();
// Null for an entry the table does not hold.
const krEditKind* FindEditorKind(int32_t entry);
