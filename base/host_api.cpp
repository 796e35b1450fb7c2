#include "base/host_api.h"

#include <type_traits>

#include "platform/win/module.h"

namespace {

// One address per bound name, never changed after its binding step.
void* g_bound[teskar::BoundNameCount] = {};
bool g_mainBound = false;
bool g_extensionsBound = false;

void BindRange(std::size_t first, std::size_t last)
{
    HMODULE program = GetModuleHandleW(nullptr);
    for (std::size_t i = first; i < last; ++i)
        g_bound[i] = reinterpret_cast<void*>(GetProcAddress(program, teskar::BoundNames[i]));
}

template <class Function>
Function* BoundFunction(teskar::Api api)
{
    return reinterpret_cast<Function*>(g_bound[teskar::Index(api)]);
}

} // namespace

void BindHostApi()
{
    if (g_mainBound)
        return;
    g_mainBound = true;
    BindRange(0, teskar::MainBindingCount);
}

void BindHostApiExtensions()
{
    if (g_extensionsBound)
        return;
    g_extensionsBound = true;
    BindRange(teskar::MainBindingCount, teskar::BoundNameCount);
}

namespace host_api {

void* Bound(teskar::Api api)
{
    return g_bound[teskar::Index(api)];
}

} // namespace host_api

namespace {

// The zero of a result type; nothing for void ("void{}" is not valid in
// every compiler's C++20).
template <class Result>
Result ZeroOf()
{
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

} // namespace

// Each wrapper calls through its pointer when bound, else answers the zero
// of its result type (nothing for a function without result).
#define LUMORA_DEFINE_WRAPPER(name, result, params, args)                   \
    result name params                                                      \
    {                                                                       \
        auto* function = BoundFunction<teskar::fn::name>(teskar::Api::name); \
        return function ? function args : ZeroOf<result>();                \
    }
TESKAR_HOST_FUNCTIONS(LUMORA_DEFINE_WRAPPER)
#undef LUMORA_DEFINE_WRAPPER
