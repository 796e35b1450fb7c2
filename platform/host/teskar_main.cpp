// The teskar program: the host stand-in with its window.
//   teskar [MODEL.json] [--plugin LIBRARY]...        opens the window
//   teskar --script FILE [--show] [MODEL.json] [--plugin LIBRARY]...
// A script runs the same window, offscreen unless --show is given.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/main_window.h"
#include "platform/host/window_script.h"
#include "platform/win/utf8.h"

namespace {

// The offscreen platform says so when a window asks what only a desktop
// does (raise, keyboard grab, size hints); scripts print their own output.
void QuietOffscreen(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && message.startsWith("This plugin does not support"))
        return;
    std::cerr << message.toStdString() << "\n";
}

int Usage()
{
    std::cerr << "usage: teskar [MODEL.json] [--plugin LIBRARY]... [--script FILE [--show]]\n"
                 "Opens the host's window on the model with the plugins loaded. With a\n"
                 "script, runs its lines in the same window (offscreen unless --show) and\n"
                 "prints what happened. See docs/host-script.md.\n";
    return 2;
}

struct Arguments {
    std::string script, model;
    std::vector<std::string> plugins;
    bool show = false;
};

bool Parse(int argc, char** argv, Arguments& a)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--script" && i + 1 < argc)
            a.script = argv[++i];
        else if (arg == "--plugin" && i + 1 < argc)
            a.plugins.push_back(argv[++i]);
        else if (arg == "--show")
            a.show = true;
        else if (!arg.empty() && arg[0] != '-' && a.model.empty())
            a.model = arg;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!Parse(argc, argv, args))
        return Usage();
    bool scripted = !args.script.empty();
    std::ifstream script;
    if (scripted) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(args.script, error)) {
            std::cerr << "teskar: the script " << args.script
                      << (std::filesystem::is_directory(args.script, error) ? " is a folder, not a file\n"
                                                                            : " cannot be opened\n");
            return 1;
        }
        script.open(args.script);
        if (!script) {
            std::cerr << "teskar: cannot open the script " << args.script << "\n";
            return 1;
        }
        // A script needs no display unless the user wants to watch.
        if (!args.show && !std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && std::string(platform) == "offscreen")
        qInstallMessageHandler(QuietOffscreen);
    // The options are the host's own: Qt would read "--plugin" as its own
    // and try to load the plugin library as a platform plugin.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    application.setApplicationName("Teskar");

    int status = 0;
    teskar::Host host;
    host.notice = [](const std::string& text) { std::cout << text << "\n"; };
    {
        teskar::MainWindow window(host, scripted);
        window.show();
        // A window manager activates a new main window; offscreen nothing
        // does, and keys would find no focused control.
        window.activateWindow();
        for (const std::string& plugin : args.plugins) {
            try {
                host.LoadPluginFile(plugin);
            } catch (const std::exception& error) {
                host.MessageBox(L"Teskar", win::FromUtf8(error.what()).c_str(), teskar::MessageBoxError);
                status = 1;
            }
        }
        if (!args.model.empty() && !window.OpenModel(args.model))
            status = 1;
        window.Sync();
        if (scripted) {
            std::string folder = std::filesystem::absolute(args.script).parent_path().string();
            teskar::WindowScript runner(host, std::cout, folder, window);
            bool ok = false;
            try {
                runner.Settle();
                ok = runner.Run(script);
            } catch (const std::exception& error) {
                std::cout << "teskar: " << error.what() << "\n";
            }
            status = ok && status == 0 ? 0 : 1;
        } else {
            application.exec();
        }
        // Plugin windows may sit on the main window's pages: the plugins go first.
        host.UnloadPlugins();
    }
    std::cout.flush();
    return status;
}
