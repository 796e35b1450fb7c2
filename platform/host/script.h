// The host's script language, for running the host without a window: each
// line is one command (load a model or a plugin, click, select, measure,
// fire an event, queue dialog answers, print state). Described in
// docs/host-script.md.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "platform/host/host.h"

namespace teskar {

class Script {
public:
    // Paths in the script are taken relative to the folder.
    Script(Host& host, std::ostream& out, std::string folder);

    // Runs every line; stops at the first failing line, reports it on the
    // output and answers false.
    bool Run(std::istream& in);
    // Runs one line; throws std::runtime_error when it fails.
    void RunLine(const std::string& line);

private:
    std::string Path(const std::string& path) const;
    void PrintPlugin(const LoadedPlugin& plugin);

    Host& host_;
    std::ostream& out_;
    std::string folder_;
};

} // namespace teskar
