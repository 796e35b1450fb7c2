// The plugin object of the library.
#include "plugin/plugin.h"
#include "plugin/plugin_entry.h"

cpp::PluginBase* CreatePlugin(HINSTANCE module)
{
    return new Plugin(module);
}
