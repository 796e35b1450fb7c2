// The plan's stored column layout: one 12-byte record (place, width,
// visible) per column, in collection ID order, as a binary registry value.
#include "qd/grids/plan.h"

#include "platform/vcl/registry.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace QD {

namespace {

void put_int32(std::vector<unsigned char>& out, std::int32_t value)
{
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

}  // namespace

void TColumns::SaveToRegistry(const std::wstring& value_name)
{
    // Nothing is written and nothing reported when a record cannot be made
    // or the key cannot be opened: the plan's destruction goes on.
    std::vector<unsigned char> data;
    for (int id = 0; id < Count(); ++id) {
        auto* column = static_cast<TColumn*>(FindItemID(id));
        if (!column)
            return;
        put_int32(data, column->Index());
        put_int32(data, column->Width());
        put_int32(data, column->Visible() ? 1 : 0);
    }
    try {
        TRegistry registry;
        registry.RootKey = HKEY_CURRENT_USER;
        if (registry.OpenKey(L"Software\\Quendal\\Common", true)) {
            registry.WriteBinaryData(value_name, data.data(), static_cast<int>(data.size()));
            registry.CloseKey();
        }
    } catch (const std::exception&) {
    }
}

}  // namespace QD
