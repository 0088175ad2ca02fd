#pragma once
// The traffic's nodes: the traffic spawner, the pedestrian spawner and the
// traffic manager. Each shows one line (the spawners "Count = %d", the
// manager an empty one) and keeps normal links only. The spawners edit their
// parameters in the "Spawn Traffic" dialog, the pedestrian spawner without
// "Lights", which its kind does not have; the manager's dialog edits nothing.
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krSpawnPedestrians.h"
#include "game/missions/actions/krSpawnTraffic.h"
#include "game/missions/actions/krTrafficManager.h"

// What both spawner nodes show: their count.
template <class Kind> class krEditSpawnerNode : public krEditWorldNode<Kind>
{
protected:
    krEditSpawnerNode() : krEditWorldNode<Kind>(1) { this->Refresh(); }
    krEditSpawnerNode(const krEditSpawnerNode& source) = default;

    void RefreshTexts() override
    {
        this->textLines.SetLine(0, krString::Format(u"Count = %d", this->parameters.count));
    }
};

class krEditSpawnTraffic : public krEditSpawnerNode<krSpawnTraffic>
{
    KR_EDIT_TRIGGER(krEditSpawnTraffic, krSpawnTraffic)
public:
    static void DeclareMessages(krMessageDeclarer<krEditSpawnTraffic>& messages);

    krEditSpawnTraffic() = default;
    krEditSpawnTraffic(const krEditSpawnTraffic& source) = default;

    bool ShowSettings(ui::WindowId parent) override;
    // The listeners are the running mission's.
    void OnCopied() override;
};

class krEditSpawnPedestrians : public krEditSpawnerNode<krSpawnPedestrians>
{
    KR_EDIT_TRIGGER(krEditSpawnPedestrians, krSpawnPedestrians)
public:
    static void DeclareMessages(krMessageDeclarer<krEditSpawnPedestrians>& messages);

    krEditSpawnPedestrians() = default;
    krEditSpawnPedestrians(const krEditSpawnPedestrians& source) = default;

    bool ShowSettings(ui::WindowId parent) override;
    // The pedestrians it owns and its activity are the running mission's.
    void OnCopied() override;
};

class krEditTrafficManager : public krEditWorldNode<krTrafficManager>
{
    KR_EDIT_TRIGGER(krEditTrafficManager, krTrafficManager)
public:
    static void DeclareMessages(krMessageDeclarer<krEditTrafficManager>& messages);

    krEditTrafficManager();
    // The trigger's fields; the copy's car pools are its own, as a new node's.
    krEditTrafficManager(const krEditTrafficManager& source);

    // Nothing to edit: OK gives the colours again.
    bool ShowSettings(ui::WindowId parent) override;
};
