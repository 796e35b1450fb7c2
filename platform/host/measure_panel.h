// The host's measure tool: the user picks objects in the view and a measure
// type; the tool adds one measure per selected object with the value of its
// quantities, lists the measures and tells the plugins (on_measure_change).
#pragma once

#include <QWidget>
#include <cstdint>

class QButtonGroup;
class QLabel;
class QListWidget;

namespace teskar {

class Host;

class MeasurePanel : public QWidget {
public:
    MeasurePanel(Host& host, QWidget* parent);

    // Measures the selected objects in the chosen type.
    void MeasureSelection();
    void Clear();
    // Lists the host's measures again.
    void Sync();

private:
    Host& host_;
    QButtonGroup* types_;
    QListWidget* list_;
    QLabel* total_;
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

} // namespace teskar
