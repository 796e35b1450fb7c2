// The host's script language, for running the host without a window: each
// line is one command (load a model or a plugin, click, select, measure,
// fire an event, queue dialog answers, print state). Described in
// docs/host-script.md.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace teskar {

// The words of a script line: "double quotes" keep spaces, ${NAME} takes
// the environment's value.
std::vector<std::string> ScriptWords(const std::string& line);
// Word conversions; each throws std::runtime_error naming the word.
std::uint64_t ScriptId(const std::string& word);
std::int32_t ScriptInt(const std::string& word);
void ScriptNeed(const std::vector<std::string>& words, std::size_t least, const char* usage);

class Script {
public:
    // Paths in the script are taken relative to the folder.
    Script(Host& host, std::ostream& out, std::string folder);
    virtual ~Script() = default;

    // Runs every line; stops at the first failing line, reports it on the
    // output and answers false.
    bool Run(std::istream& in);
    // Runs one line; throws std::runtime_error when it fails.
    virtual void RunLine(const std::string& line);

protected:
    // A command the headless host does not know; false when none of them.
    virtual bool RunMore(const std::vector<std::string>& words) { return false; }
    std::string Path(const std::string& path) const;

    Host& host_;
    std::ostream& out_;

private:
    void PrintPlugin(const LoadedPlugin& plugin);

    std::string folder_;
};

} // namespace teskar
