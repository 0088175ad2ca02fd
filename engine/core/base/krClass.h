#pragma once
// The one mechanism that gives every engine class its identity and message map.
//
//   KR_MESSAGE_CLASS(krUpdate, krUpdateData)      // at namespace scope
//
//   class krCar : public krEntity
//   {
//       KR_CLASS(krCar, krEntity)                 // first in the class body
//   public:
//       static void DeclareMessages(krMessageDeclarer<krCar>& messages)
//       {
//           messages.Handle<krUpdate, &krCar::OnUpdate>();
//       }
//       virtual void OnUpdate(const krUpdateData& update);
//   };
//
// A handler takes (), (Payload*), (Payload&) or (const Payload&) (a virtual
// handler registers directly, without a forwarder), each of the last three
// optionally followed by (int32_t size, int32_t connection1, int32_t connection2).
// A class's table is built once, the first time it is needed, from its base's
// table and its own declarations; a class's own handler for a message replaces
// its base's, and when a class declares a message twice the first declaration
// counts.
#include "engine/core/base/krClassId.h"
#include "engine/core/base/krMessageMap.h"
#include "engine/core/base/krMessageReceiver.h"
#include "engine/core/base/krString.h"

#include <atomic>
#include <cstdint>
#include <tuple>
#include <type_traits>

namespace krClassDetail
{

template <class Payload> bool PayloadFits(const void* data, int32_t size)
{
    if constexpr (std::is_void_v<Payload>)
        return true;
    else
        return data != nullptr && size >= int32_t(sizeof(Payload)) &&
               reinterpret_cast<uintptr_t>(data) % alignof(Payload) == 0;
}

// A handler's parameter types.
template <class Method> struct HandlerParameters;
template <class R, class K, class... A> struct HandlerParameters<R (K::*)(A...)>
{
    using Types = std::tuple<A...>;
};
template <class R, class K, class... A> struct HandlerParameters<R (K::*)(A...) noexcept>
{
    using Types = std::tuple<A...>;
};
template <class R, class K, class... A> struct HandlerParameters<R (K::*)(A...) const>
{
    using Types = std::tuple<A...>;
};

// Whether the handler takes the record by pointer rather than by reference or
// value; decided by its declared type, so a (bool) handler of an int32_t record
// gets the value, not the pointer's truth.
template <class Payload, class Method> constexpr bool TakesPointer()
{
    using Types = typename HandlerParameters<Method>::Types;
    if constexpr (std::tuple_size_v<Types> == 0)
        return false;
    else
    {
        using First = std::tuple_element_t<0, Types>;
        return std::is_pointer_v<First> && std::is_convertible_v<Payload*, First>;
    }
}

template <class C, class M, auto Handler>
int32_t Invoke(krMessageReceiver* receiver, int32_t /*messageId*/, void* data, int32_t size,
               int32_t connection1, int32_t connection2)
{
    using Payload = typename M::Payload;
    using Method = decltype(Handler);
    C* self = static_cast<C*>(receiver);
    if constexpr (std::is_invocable_v<Method, C*>)
    {
        (self->*Handler)();
        return 1;
    }
    else
    {
        // A record shorter than its type (or misaligned) would be read out of bounds.
        if (!PayloadFits<Payload>(data, size)) return 0;
        Payload* payload = static_cast<Payload*>(data);
        constexpr bool full = std::tuple_size_v<typename HandlerParameters<Method>::Types> == 4;
        if constexpr (TakesPointer<Payload, Method>())
        {
            if constexpr (full)
                (self->*Handler)(payload, size, connection1, connection2);
            else
                (self->*Handler)(payload);
        }
        else
        {
            static_assert(std::is_invocable_v<Method, C*, Payload&> ||
                              std::is_invocable_v<Method, C*, Payload&, int32_t, int32_t, int32_t>,
                          "a handler takes (), (Payload*), (Payload&), (const Payload&) or one of the last "
                          "three followed by (size, connection1, connection2)");
            if constexpr (full)
                (self->*Handler)(*payload, size, connection1, connection2);
            else
                (self->*Handler)(*payload);
        }
        return 1;
    }
}

template <class Base> bool BaseIsKindOf(int32_t classId)
{
    if constexpr (requires { Base::IsKindOfClass(classId); })
        return Base::IsKindOfClass(classId);
    else
        return false;
}

template <class Base> const krMessageMap* BaseMapOf()
{
    if constexpr (requires { Base::MessageMap(); })
        return &Base::MessageMap();
    else
        return nullptr;
}

template <class C> krMessageMap BuildMap();

// Where a class's table is, once it is built; written once, by its first user.
template <class C> constinit inline std::atomic<const krMessageMap*> builtMap{nullptr};

// Built on first use; the compiler makes concurrent first uses wait for one build.
template <class C> [[gnu::cold, gnu::noinline]] const krMessageMap& BuildMapOnce()
{
    static const krMessageMap map = BuildMap<C>();
    builtMap<C>.store(&map, std::memory_order_release);
    return map;
}

// Every send asks for the table, so once built it is one load away.
template <class C> const krMessageMap& MapOf()
{
    if (const krMessageMap* map = builtMap<C>.load(std::memory_order_acquire)) [[likely]]
        return *map;
    return BuildMapOnce<C>();
}

// A class's first message. Apart, so a send with the table built saves nothing
// and ends in a jump to its handler.
template <class C>
[[gnu::cold, gnu::noinline]] int32_t BuildMapAndDispatch(krMessageReceiver* receiver, int32_t messageId,
                                                         void* data, int32_t size, int32_t connection1,
                                                         int32_t connection2)
{
    return BuildMapOnce<C>().Dispatch(receiver, messageId, data, size, connection1, connection2);
}

template <class C>
int32_t Dispatch(krMessageReceiver* receiver, int32_t messageId, void* data, int32_t size,
                 int32_t connection1, int32_t connection2)
{
    if (const krMessageMap* map = builtMap<C>.load(std::memory_order_acquire)) [[likely]]
        return map->Dispatch(receiver, messageId, data, size, connection1, connection2);
    return BuildMapAndDispatch<C>(receiver, messageId, data, size, connection1, connection2);
}

} // namespace krClassDetail

template <class C> class krMessageDeclarer
{
public:
    explicit krMessageDeclarer(krMessageMapBuilder& builder) : builder_(builder) {}

    template <class M, auto Handler> void Handle()
    {
        builder_.Declare(M::ClassId, &krClassDetail::Invoke<C, M, Handler>);
    }
    // The message's place in the class's order, kept for a handler that comes later.
    template <class M> void Reserve() { builder_.Reserve(M::ClassId); }

private:
    krMessageMapBuilder& builder_;
};

template <class C> krMessageMap krClassDetail::BuildMap()
{
    krMessageMapBuilder builder(BaseMapOf<typename C::krBaseClass>());
    if constexpr (requires(krMessageDeclarer<C> & messages) { C::DeclareMessages(messages); })
    {
        krMessageDeclarer<C> messages(builder);
        C::DeclareMessages(messages);
    }
    return builder.Build();
}

// Name and id of a class. The name is never destroyed, so objects torn down at
// exit can still report it.
#define KR_CLASS_IDENTITY(Name) KR_CLASS_IDENTITY_AS(#Name, u"" #Name)

// The same with the name given as constant expressions (a std::string_view and
// a UTF-16 text of the same characters), for class templates whose
// instantiations each have a name of their own.
#define KR_CLASS_IDENTITY_AS(AsciiName, WideName)                                                            \
    static constexpr int32_t ClassId = ComputeClassId(AsciiName);                                            \
    static const krString& ClassName()                                                                       \
    {                                                                                                        \
        static const krString& name = *new krString(WideName);                                               \
        return name;                                                                                         \
    }

// A message class: a name, an id and the record its senders pass (void for none).
#define KR_MESSAGE_CLASS(Name, PayloadType)                                                                  \
    struct Name                                                                                              \
    {                                                                                                        \
        using Payload = PayloadType;                                                                         \
        KR_CLASS_IDENTITY(Name)                                                                              \
    };

// Leaves the class body in private access.
#define KR_CLASS(Name, BaseName) KR_CLASS_AS(Name, BaseName, #Name, u"" #Name)

// KR_CLASS with the name given as KR_CLASS_IDENTITY_AS takes it. BaseName is the
// class whose id IsKindOf accepts next and whose table the class's table falls
// back to; it need not be the direct base.
#define KR_CLASS_AS(Name, BaseName, AsciiName, WideName)                                                     \
public:                                                                                                      \
    using krBaseClass = BaseName;                                                                            \
    KR_CLASS_IDENTITY_AS(AsciiName, WideName)                                                                \
    static bool IsKindOfClass(int32_t classId)                                                               \
    {                                                                                                        \
        return classId == ClassId || krClassDetail::BaseIsKindOf<BaseName>(classId);                         \
    }                                                                                                        \
    static const krMessageMap& MessageMap()                                                                  \
    {                                                                                                        \
        return krClassDetail::MapOf<Name>();                                                                 \
    }                                                                                                        \
    const krString& GetClassName() const override                                                            \
    {                                                                                                        \
        return ClassName();                                                                                  \
    }                                                                                                        \
    int32_t GetClassId() const override                                                                      \
    {                                                                                                        \
        return ClassId;                                                                                      \
    }                                                                                                        \
    bool IsKindOf(int32_t classId) const override                                                            \
    {                                                                                                        \
        return IsKindOfClass(classId);                                                                       \
    }                                                                                                        \
    int32_t HandlesMessage(int32_t messageId) override                                                       \
    {                                                                                                        \
        return MessageMap().Handles(messageId);                                                              \
    }                                                                                                        \
    int32_t HandleMessage(int32_t messageId, void* data, int32_t size, int32_t connection1,                  \
                          int32_t connection2) override                                                      \
    {                                                                                                        \
        static_assert(std::is_base_of_v<BaseName, Name> && std::is_base_of_v<krMessageReceiver, Name>);      \
        return krClassDetail::Dispatch<Name>(this, messageId, data, size, connection1, connection2);         \
    }                                                                                                        \
    const krMessageMap* GetMessageMap() const override                                                       \
    {                                                                                                        \
        return &MessageMap();                                                                                \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    friend krMessageMap krClassDetail::BuildMap<Name>();

// Sends a typed record to one receiver directly; gives HandleMessage's result.
template <class M>
int32_t krSendMessage(krMessageReceiver& receiver, typename M::Payload& payload, int32_t connection1 = 0,
                      int32_t connection2 = 0)
{
    return receiver.HandleMessage(M::ClassId, &payload, int32_t(sizeof(payload)), connection1, connection2);
}
