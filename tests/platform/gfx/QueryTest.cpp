/*
 * Drives query objects and ValidateDevice on a TestDevice whose answers are scripted through its
 * Failures() injector. Occlusion results come from a queue and then from a default. Validation
 * comes from a one-shot injected result or from a validator callback over the pipeline state.
 * Device loss overrides both, and every GetData call is counted in the device log.
 */
#include "TestDevice.h"

using namespace gfx;
using gfxtest::TestDevice;

TEST(Queries, OcclusionResultsFollowTheScript)
{
    TestDevice d;
    // A null output asks only whether the type is supported, and QueryType(10) is not supported.
    EXPECT_EQ(d->CreateQuery(QueryType::Occlusion, nullptr), Result::Ok) << "support check";
    EXPECT_EQ(d->CreateQuery(QueryType(10), nullptr), Result::NotAvailable);
    Ref<Query> a, b;
    ASSERT_EQ(d->CreateQuery(QueryType::Occlusion, &a), Result::Ok);
    ASSERT_EQ(d->CreateQuery(QueryType::Occlusion, &b), Result::Ok);
    // The data is one 32-bit pixel count, so 4 bytes.
    EXPECT_EQ(a->GetDataSize(), 4u);

    uint32_t pixels = 77;
    EXPECT_EQ(a->GetData(&pixels, 4, 0), Result::InvalidCall) << "never ended";

    // Queued entries are taken in Issue order: a gets the first, b the second. The first value is
    // how many GetData calls answer False before the result; here a answers False twice, then 150,
    // and b answers 0 at once.
    d->Failures().QueueOcclusion({2, 150});
    d->Failures().QueueOcclusion({0, 0});
    ASSERT_EQ(a->Issue(IssueFlags::Begin), Result::Ok);
    ASSERT_EQ(a->Issue(IssueFlags::End), Result::Ok);
    ASSERT_EQ(b->Issue(IssueFlags::Begin), Result::Ok);
    ASSERT_EQ(b->Issue(IssueFlags::End), Result::Ok);

    EXPECT_EQ(a->GetData(&pixels, 4, 0), Result::False);
    // Flush does not shorten the wait; it counts as the second of a's two not-ready polls.
    EXPECT_EQ(a->GetData(&pixels, 4, GetDataFlags::Flush), Result::False);
    EXPECT_EQ(pixels, 77u) << "nothing written while not ready";
    EXPECT_EQ(a->GetData(&pixels, 4, 0), Result::Ok);
    EXPECT_EQ(pixels, 150u);
    EXPECT_EQ(a->GetData(&pixels, 4, 0), Result::Ok) << "the result stays";
    EXPECT_EQ(b->GetData(&pixels, 4, 0), Result::Ok);
    EXPECT_EQ(pixels, 0u);
    // The result is ready, but a 2-byte buffer is smaller than the 4-byte result, so the call is
    // invalid.
    EXPECT_EQ(b->GetData(&pixels, 2, 0), Result::InvalidCall) << "buffer too small";

    // Once the script is used up, the default answers.
    d->Failures().SetDefaultOcclusion({1, 9});
    a->Issue(IssueFlags::Begin);
    a->Issue(IssueFlags::End);
    // A null buffer of size 0 just polls; it uses up the one not-ready poll of the default entry.
    EXPECT_EQ(a->GetData(nullptr, 0, 0), Result::False);
    EXPECT_EQ(a->GetData(&pixels, 4, 0), Result::Ok);
    EXPECT_EQ(pixels, 9u);
    // Begin and End in a single Issue are rejected.
    EXPECT_EQ(a->Issue(IssueFlags::Begin | IssueFlags::End), Result::InvalidCall);

    d->SimulateDeviceLost();
    EXPECT_EQ(a->GetData(&pixels, 4, 0), Result::DeviceLost);
    // Ten GetData calls were made on a and b, including the invalid ones and the one after device
    // loss, and all of them are logged.
    EXPECT_EQ(d.Log().Count(Call::QueryGetData), 10u);
}

TEST(Queries, EventQueriesAreReadyAtOnce)
{
    TestDevice d;
    Ref<Query> e;
    ASSERT_EQ(d->CreateQuery(QueryType::Event, &e), Result::Ok);
    // Event queries take no Begin. After End, the first read with Flush answers Ok and writes 1.
    EXPECT_EQ(e->Issue(IssueFlags::Begin), Result::InvalidCall);
    ASSERT_EQ(e->Issue(IssueFlags::End), Result::Ok);
    uint32_t done = 0;
    EXPECT_EQ(e->GetData(&done, 4, GetDataFlags::Flush), Result::Ok);
    EXPECT_EQ(done, 1u);
}

TEST(Queries, ValidationAnswersFromInjectionOrValidator)
{
    TestDevice d;
    uint32_t passes = 0;
    // With nothing injected, validation passes in one pass, and a null output pointer is invalid.
    EXPECT_EQ(d->ValidateDevice(&passes), Result::Ok);
    EXPECT_EQ(passes, 1u);
    EXPECT_EQ(d->ValidateDevice(nullptr), Result::InvalidCall);

    // The injected result is one-shot: it is returned once with 0 passes written, and the next
    // call is Ok again.
    d->Failures().FailValidate(Result::UnsupportedColorOperation);
    EXPECT_EQ(d->ValidateDevice(&passes), Result::UnsupportedColorOperation);
    EXPECT_EQ(passes, 0u);
    EXPECT_EQ(d->ValidateDevice(&passes), Result::Ok);

    // A validator refuses one state: here, alpha blending.
    d->Failures().SetValidator(
        [](const PipelineState& s)
        { return s.Get(RenderState::AlphaBlendEnable) ? Result::TooManyOperations : Result::Ok; });
    // The validator sees the current pipeline state, so it passes until AlphaBlendEnable is set.
    EXPECT_EQ(d->ValidateDevice(&passes), Result::Ok);
    d->SetRenderState(RenderState::AlphaBlendEnable, 1);
    EXPECT_EQ(d->ValidateDevice(&passes), Result::TooManyOperations);
    d->SimulateDeviceLost();
    // Device loss takes precedence over the validator's answer.
    EXPECT_EQ(d->ValidateDevice(&passes), Result::DeviceLost);
}
