/*
 * Lets the user turn the selected objects into measures held by the host and shows them as a list
 * with a total. The panel keeps no measures of its own: MeasureSelection and Clear change the
 * host's list, call Sync to show it, then fire on_measure_change. Sync can also be called alone to
 * follow changes made elsewhere.
 */
#include "platform/host/measure_panel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/host/host.h"
#include "platform/host/measure_values.h"

namespace teskar {

namespace {

// A code that is not in the table gives an empty unit, so the value is shown without one.
const char* UnitOf(std::uint8_t type)
{
    for (const MeasureType& t : MeasureTypes())
        if (t.code == type)
            return t.unit;
    return "";
}

} // namespace

MeasurePanel::MeasurePanel(Host& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setObjectName("teskar-measures");
    auto* column = new QVBoxLayout(this);
    auto* typeRow = new QHBoxLayout;
    types_ = new QButtonGroup(this);
    // The button id is the type's code, so checkedId() later answers the type to measure in. Code
    // 0 starts checked, so a type is chosen before the first click.
    for (const MeasureType& type : MeasureTypes()) {
        auto* radio = new QRadioButton(type.name);
        types_->addButton(radio, type.code);
        typeRow->addWidget(radio);
        radio->setChecked(type.code == 0);
    }
    column->addLayout(typeRow);
    auto* buttons = new QHBoxLayout;
    auto* measure = new QPushButton("Measure selection");
    auto* clear = new QPushButton("Clear measures");
    buttons->addWidget(measure);
    buttons->addWidget(clear);
    column->addLayout(buttons);
    list_ = new QListWidget;
    list_->setObjectName("teskar-measure-list");
    column->addWidget(list_, 1);
    total_ = new QLabel;
    column->addWidget(total_);
    connect(measure, &QPushButton::clicked, this, [this] { MeasureSelection(); });
    connect(clear, &QPushButton::clicked, this, [this] { Clear(); });
    Sync();
}

void MeasurePanel::MeasureSelection()
{
    auto type = static_cast<std::uint8_t>(types_->checkedId());
    // One type for all current measures: another type starts afresh.
    if (!host_.measures.list.empty() && host_.measures.type != type)
        host_.ClearMeasures();
    int skipped = 0;
    // An object is skipped when no model is loaded, when its id is not in the model, or when it
    // has no value for the type. With three selected and one lacking an area, two measures are
    // added and skipped is 1.
    for (std::uint64_t id : host_.display.selected) {
        const Object* object = host_.HasModel() ? host_.GetModel().Find(id) : nullptr;
        std::optional<double> value = object ? MeasureValue(*object, type) : std::nullopt;
        if (!value) {
            ++skipped;
            continue;
        }
        host_.AddMeasure(type, *value, id);
    }
    total_->setText(skipped ? QString("%1 selected objects have no such quantity").arg(skipped) : QString());
    Sync();
    // Fired once per click, after the loop, not once per measure.
    host_.Fire(Api::on_measure_change);
}

void MeasurePanel::Clear()
{
    host_.ClearMeasures();
    Sync();
    host_.Fire(Api::on_measure_change);
}

void MeasurePanel::Sync()
{
    if (shown_ == host_.measures.list.size() && list_->count() == static_cast<int>(shown_))
        return;
    shown_ = host_.measures.list.size();
    list_->clear();
    double sum = 0.0;
    const char* unit = UnitOf(host_.measures.type);
    for (const HostMeasure& m : host_.measures.list) {
        const Object* object = host_.HasModel() ? host_.GetModel().Find(m.object) : nullptr;
        // A measure can outlast its object; its id then stands in for the name.
        QString name = object ? QString::fromWCharArray(object->name) : QString::number(m.object);
        list_->addItem(QString("%1  %2 %3").arg(name).arg(m.value, 0, 'g', 6).arg(unit));
        sum += m.value;
    }
    if (!host_.measures.list.empty())
        total_->setText(QString("Total %1 %2").arg(sum, 0, 'g', 6).arg(unit));
}

} // namespace teskar
