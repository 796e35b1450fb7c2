/*
 * Holds one shared pointer to the services, without owning the object.
 */
#include "windows/plugin_services.h"

namespace vcl_qd {

namespace {
PluginServices* g_services = nullptr;
}

PluginServices* Services() { return g_services; }

void SetServices(PluginServices* services) { g_services = services; }

} // namespace vcl_qd
