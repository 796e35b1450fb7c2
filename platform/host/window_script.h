// The host's script with its window: the headless commands, Qt events
// processed after every line so that posted messages and timers run, and
// the commands that drive windows as a person would (keys, typing, presses
// of controls and tabs, clicks at points, grid cells, menus, clicks in the
// model view, modal windows answered by queued lines, pictures of windows,
// controls printed as they show). Described in docs/host-script.md.
#pragma once

#include <memory>

#include "platform/host/modal_driver.h"
#include "platform/host/script.h"
#include "platform/host/user_input.h"

class QWidget;

namespace teskar {

class MainWindow;

class WindowScript : public Script {
public:
    WindowScript(Host& host, std::ostream& out, std::string folder, MainWindow& window);
    ~WindowScript() override;

    void RunLine(const std::string& line) override;
    // Processes the pending events and what they post in turn.
    void Settle();

protected:
    bool RunMore(const std::vector<std::string>& words) override;

private:
    bool Print(const std::vector<std::string>& words);
    // The control named or captioned by words[name] in the window named by
    // words[window] (or the working window); fails the line when none.
    input::Control Control(const std::vector<std::string>& words, std::size_t name, std::size_t window, bool hiddenToo);
    void PrintControl(const std::vector<std::string>& words);
    void PrintWindows();
    void PrintMenu();
    void PrintLayout();
    void ClickCell(const std::vector<std::string>& w, bool twice);
    void ClickObject(std::uint64_t id, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Wait(int ms);
    void WaitIdle();
    QWidget* Window(const std::vector<std::string>& w, std::size_t at);

    MainWindow& window_;
    std::unique_ptr<ModalDriver> driver_;
    int depth_ = 0;
};

} // namespace teskar
