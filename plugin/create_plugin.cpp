// The plugin object of the library: for now the plain base, which loads,
// answers the version and the information and registers its events.
#include "plugin/plugin_entry.h"

cpp::PluginBase* CreatePlugin(HINSTANCE module)
{
    return new cpp::PluginBase(module, L"lumora");
}
