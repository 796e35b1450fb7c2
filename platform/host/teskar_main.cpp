// The teskar program: the host stand-in without a window, driven by a script.
//   teskar --script FILE
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/host/host.h"
#include "platform/host/script.h"

namespace {

int Usage()
{
    std::cerr << "usage: teskar --script FILE\n"
                 "Runs the host without a window: the script loads a model and plugins,\n"
                 "clicks ribbon buttons, fires events and prints what happened.\n"
                 "See docs/host-script.md.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--script" && i + 1 < argc)
            scriptPath = argv[++i];
        else
            return Usage();
    }
    if (scriptPath.empty())
        return Usage();

    // Plugins build their windows on the host's application; without a
    // window of its own the host runs it offscreen.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);

    std::ifstream script(scriptPath);
    if (!script) {
        std::cerr << "teskar: cannot open the script " << scriptPath << "\n";
        return 1;
    }
    teskar::Host host;
    host.notice = [](const std::string& text) { std::cout << text << "\n"; };
    std::string folder = std::filesystem::absolute(scriptPath).parent_path().string();
    teskar::Script runner(host, std::cout, folder);
    bool ok = false;
    try {
        ok = runner.Run(script);
    } catch (const std::exception& error) {
        std::cout << "teskar: " << error.what() << "\n";
    }
    host.UnloadPlugins();
    std::cout.flush();
    return ok ? 0 : 1;
}
