#pragma once
// The direct-session server the net harnesses feed: scripted sockets, its
// listener and UDP socket, and a session object that admits every stream that
// logs in. Header-only.
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krNetSessionMessages.h"
#include "tests/support/doubles/ScriptedSockets.h"

class NetFuzzAdmitAll : public krMessageReceiver
{
    KR_CLASS(NetFuzzAdmitAll, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<NetFuzzAdmitAll>& messages)
    {
        messages.Handle<krFilterConnection, &NetFuzzAdmitAll::OnFilter>();
    }
    void OnFilter(void* data, int32_t, int32_t, int32_t)
    {
        static_cast<krConnectionFilter*>(data)->allow = true;
    }
};

struct NetServerFuzzRig
{
    NetServerFuzzRig()
    {
        scene.SetSceneReceiver(&root);
        scene.SetConnectionManager(&manager);
    }
    krNetServerSetup Setup() const
    {
        krNetServerSetup setup;
        setup.listener = listener;
        setup.datagram = datagram;
        return setup;
    }

    net::ScriptedSockets sockets;
    net::Handle listener = sockets.AddSocket();
    net::Handle datagram = sockets.AddSocket();
    NetFuzzAdmitAll root;
    krNetScene scene;
    krNetConnectionManager manager{sockets, Setup()};
};
