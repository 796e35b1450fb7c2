// The plugin's side of the host interface: the binding that looks every host
// name up once in the host program, and one wrapper per called host function.
// A wrapper bears the host function's name and parameters (plugin id first,
// see platform/abi/teskar_api.h) and answers zero, null, false or 0.0, or does
// nothing, when the host does not export that function.
#pragma once

#include "platform/abi/teskar_api.h"

// Binds the main list of host names; later calls do nothing.
void BindHostApi();

// Binds the names of the second step; later calls do nothing.
void BindHostApiExtensions();

// One wrapper per called host function, e.g.
//   std::int32_t get_selected(std::int32_t plugin, std::uint64_t* ids, std::int32_t capacity);
#define LUMORA_DECLARE_WRAPPER(name, result, params, args) result name params;
TESKAR_HOST_FUNCTIONS(LUMORA_DECLARE_WRAPPER)
#undef LUMORA_DECLARE_WRAPPER

namespace host_api {

// The address bound for a name, null when the host lacks it or before binding.
void* Bound(teskar::Api api);

} // namespace host_api
