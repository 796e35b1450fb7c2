// The globals of the window layer, each absent (null) outside the time that
// its owner gives it: the design object and the localiser from the plugin's
// load to its unload, the window placements from the settings' loading.
#pragma once

class QD_windows_config;

namespace vcl_qd {

class UpdateDesign;
class Localizer;

extern UpdateDesign* g_updateDesign;
extern Localizer* g_localizer;
// The settings' stored window placements.
extern QD_windows_config* windowsConfig;

} // namespace vcl_qd
