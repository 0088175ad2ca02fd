/*
 * Implements the counter node. The loaded start count seeds the running count. Each enabled firing
 * replicates itself, compares the count from before this firing with the target, and forwards the
 * firing when the comparison holds. The operation table lists the editor's texts in enum order, so
 * CountOperationText and ParseCountOperation map 0 to 6 back and forth.
 */
#include "game/missions/logic/krCountTrigger.h"

#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <climits>

namespace
{
const char16_t* const kOperationTexts[] = {u"==", u"!=", u"<", u">", u"<=", u">=", u"%"};
constexpr int32_t kOperationCount = int32_t(std::size(kOperationTexts));
} // namespace

void krCountTrigger::DeclareMessages(krMessageDeclarer<krCountTrigger>& messages)
{
    messages.Handle<krTriggerReset, &krCountTrigger::OnTriggerReset>();
    messages.Handle<krTriggerMessage, &krCountTrigger::OnTrigger>();
    messages.Handle<krTriggerText, &krCountTrigger::OnTriggerText>();
}

template <class Fields> void krCountTrigger::ListFields(Fields& fields)
{
    fields.Int32(startCount);
    fields.Int32(target);
    fields.Int32(operation);
}

void krCountTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCountTrigger::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    // Set after the fields are read, so a loaded node counts from its saved start rather than from
    // a leftover count.
    count = startCount;
    krTrigger::Read(reader);
}

bool krCountTrigger::Holds(int32_t operation, int32_t count, int32_t target)
{
    // In 64 bits, so that INT_MIN % -1 cannot trap.
    const int64_t left = count;
    const int64_t right = target;
    switch (operation)
    {
    case kEqual:
        return left == right;
    case kNotEqual:
        return left != right;
    case kLess:
        return left < right;
    case kGreater:
        return left > right;
    case kLessOrEqual:
        return left <= right;
    case kGreaterOrEqual:
        return left >= right;
    case kDivisible:
        // Example: count 6 with target 3 holds. Target 0 never holds, so the modulo never divides
        // by zero.
        return right != 0 && left % right == 0;
    default:
        return false;
    }
}

void krCountTrigger::OnTriggerReset()
{
    count = startCount;
}

bool krCountTrigger::OnTrigger(int32_t instigator)
{
    if (!enabled) return false;
    // Replicated before the comparison, so the firing is replicated whether or not it is passed
    // on.
    ReplicateTriggerFire(GetEntityId(), instigator);
    // The count compared is the one from before this firing. With start 0, target 2 and kEqual,
    // the third firing passes on, because the counts seen are 0, 1 and 2.
    const bool holds = Holds(operation, count, target);
    // The count stops at the largest int32 rather than wrapping.
    if (count < INT_MAX) ++count;
    return holds && FireFrom(instigator, false);
}

void krCountTrigger::OnTriggerText(krTriggerTextData& request)
{
    // Computed in 64 bits, so target INT_MAX with count -1 gives 2147483648 instead of
    // overflowing.
    const int64_t left = int64_t(target) - count;
    // Format 0 shows the count, 1 the distance left to the target, 2 count/target and 3 count over
    // target plus one. Any other format leaves the text untouched. Example: count 3 and target 5
    // give 3, 2, 3/5 and 3/6.
    switch (request.format)
    {
    case 0:
        request.text = krString::Format(u"%d", count);
        break;
    case 1:
        request.text = krString::Format(u"%lld", static_cast<long long>(left));
        break;
    case 2:
        request.text = krString::Format(u"%d/%d", count, target);
        break;
    case 3:
        request.text = krString::Format(u"%d/%lld", count, static_cast<long long>(int64_t(target) + 1));
        break;
    default:
        break;
    }
}

krString CountOperationText(int32_t operation)
{
    // An index outside the table gets the text of operation 0.
    return krString(operation >= 0 && operation < kOperationCount ? kOperationTexts[operation]
                                                                  : kOperationTexts[0]);
}

int32_t ParseCountOperation(const krString& text)
{
    // The first matching text wins, and a text matching none parses as operation 0.
    for (int32_t i = 0; i < kOperationCount; ++i)
        if (text.EqualsW(kOperationTexts[i])) return i;
    return 0;
}
