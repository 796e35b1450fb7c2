// The host window's ribbon: the host's own groups of commands, then the
// plugins' groups with their buttons (large or small picture, caption,
// hint). A click on a plugin button goes to the plugin's callback.
#pragma once

#include <QTabWidget>
#include <functional>
#include <string>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace teskar {

class Host;

class RibbonBar : public QTabWidget {
public:
    RibbonBar(Host& host, QWidget* parent);

    // A group of host commands, before the plugins' groups.
    QWidget* AddHostGroup(const QString& caption);
    QToolButton* AddHostButton(QWidget* group, const QString& name, const QIcon& icon, const QString& caption,
                               const QString& hint, std::function<void()> click);
    // Builds the plugins' groups again when they changed.
    void Sync();

private:
    QWidget* MakeGroup(const QString& caption);
    QToolButton* MakeButton(QWidget* group, const QIcon& icon, const QString& caption, const QString& hint, bool large);

    Host& host_;
    QHBoxLayout* row_;
    std::vector<QWidget*> pluginGroups_;
    std::string shown_;  // what the plugin groups were built from
};

} // namespace teskar
