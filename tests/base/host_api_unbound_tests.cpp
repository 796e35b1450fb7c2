// The wrappers in a program that exports no host function at all.
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/win/module.h"
#include "base/host_api.h"

namespace {

// Calls a wrapper with zero arguments and checks that it answers zero.
template <class Result, class... Args>
void ExpectZero(const char* name, Result (*wrapper)(Args...))
{
    // A void wrapper has no answer to compare; the check is that the call returns.
    if constexpr (std::is_void_v<Result>) {
        wrapper(Args{}...);
    } else {
        // Args{} gives zero for numbers and null for pointers.
        Result answer = wrapper(Args{}...);
        EXPECT_EQ(answer, Result{}) << name;
    }
}

TEST(UnboundHost, EveryWrapperAnswersZero)
{
    BindHostApi();
    BindHostApiExtensions();
    for (std::size_t i = 0; i < teskar::BoundNameCount; ++i)
        EXPECT_EQ(host_api::Bound(static_cast<teskar::Api>(i)), nullptr) << teskar::BoundNames[i];
// The cast to the declared function type fixes the signature from which ExpectZero deduces its
// result and arguments. The macro's other parameters go unused.
#define CALL_WITH_ZEROS(name, result, params, args) \
    ExpectZero(#name, static_cast<teskar::fn::name*>(&::name));
    TESKAR_HOST_FUNCTIONS(CALL_WITH_ZEROS)
#undef CALL_WITH_ZEROS
}

TEST(UnboundHost, VolumeIsZeroAndMessageBoxIsNotYes)
{
    BindHostApi();
    EXPECT_EQ(get_volume(1, 42), 0.0);
    // Without a host, a question must not count as answered with yes.
    EXPECT_NE(message_box(1, L"caption", L"question", teskar::MessageBoxQuestion), teskar::MessageBoxYes);
    EXPECT_EQ(get_text(1, "btn_import"), nullptr);
}

TEST(UnboundHost, SecondBindLooksNothingUp)
{
    BindHostApi();
    BindHostApiExtensions();
    // The count is taken after a first full bind, so whatever that bind looked up is left out and
    // just the repeated calls are measured.
    std::size_t lookups = win::ProcAddressLookups();
    BindHostApi();
    BindHostApiExtensions();
    EXPECT_EQ(win::ProcAddressLookups(), lookups);
}

} // namespace
