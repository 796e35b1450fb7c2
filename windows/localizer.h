// Translates the texts that library and list controls keep in their own
// structures: tab and ribbon captions, combo-box items, bar items and bars,
// screen tips.
#pragma once

#include <cstdint>

class TControl;
class TComponent;

namespace vcl_qd {

class Localizer {
public:
    explicit Localizer(std::int32_t plugin);

    void LocalizeControl(TControl* control);
    void LocalizeComponent(TComponent* component);

    std::int32_t PluginId() const { return pluginId; }

private:
    std::int32_t pluginId;
};

} // namespace vcl_qd
