#include "platform/host/ribbon_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/host/host.h"

namespace teskar {

namespace {

// A picture file as an icon; an unreadable file gives no picture.
QIcon Picture(const std::wstring& path)
{
    if (path.empty())
        return {};
    QPixmap pixmap(QString::fromStdWString(path));
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

} // namespace

RibbonBar::RibbonBar(Host& host, QWidget* parent) : QTabWidget(parent), host_(host)
{
    setObjectName("teskar-ribbon");
    auto* page = new QWidget;
    row_ = new QHBoxLayout(page);
    row_->setContentsMargins(4, 2, 4, 2);
    row_->setSpacing(4);
    row_->addStretch(1);
    addTab(page, "Home");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget* RibbonBar::MakeGroup(const QString& caption)
{
    auto* group = new QFrame;
    group->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(3, 3, 3, 1);
    column->setSpacing(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    column->addLayout(buttons, 1);
    auto* label = new QLabel(caption);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);  // the grey of a group caption
    column->addWidget(label);
    // Before the stretch that closes the row; shown at once, not when the
    // layout gets round to it, so that a script finds it on its next line.
    row_->insertWidget(row_->count() - 1, group);
    group->show();
    return group;
}

QToolButton* RibbonBar::MakeButton(QWidget* group, const QIcon& icon, const QString& caption, const QString& hint, bool large)
{
    auto* button = new QToolButton(group);
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAutoRaise(true);
    button->setIcon(icon);
    if (large) {
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumWidth(56);
    } else {
        button->setIconSize(QSize(16, 16));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    auto* column = static_cast<QVBoxLayout*>(group->layout());
    static_cast<QHBoxLayout*>(column->itemAt(0)->layout())->addWidget(button);
    button->show();
    return button;
}

QWidget* RibbonBar::AddHostGroup(const QString& caption)
{
    return MakeGroup(caption);
}

QToolButton* RibbonBar::AddHostButton(QWidget* group, const QString& name, const QIcon& icon, const QString& caption,
                                      const QString& hint, std::function<void()> click)
{
    QToolButton* button = MakeButton(group, icon, caption, hint, true);
    button->setObjectName(name);
    connect(button, &QToolButton::clicked, this, [click] { click(); });
    return button;
}

void RibbonBar::Sync()
{
    std::string now = host_.RibbonText();
    if (now == shown_)
        return;
    shown_ = now;
    // Later: a click of one of these buttons may be what runs this.
    for (QWidget* group : pluginGroups_) {
        group->hide();
        row_->removeWidget(group);
        group->deleteLater();
    }
    pluginGroups_.clear();
    auto addButton = [this](QWidget* group, const RibbonButton& b) {
        // The large picture when there is one, else the small one beside the caption.
        bool large = !b.image.empty() || b.smallImage.empty();
        QToolButton* button = MakeButton(group, Picture(large ? b.image : b.smallImage), QString::fromStdWString(b.text),
                                         QString::fromStdWString(b.hint), large);
        button->setObjectName(QString("ribbon-button-%1").arg(b.id));
        std::int32_t id = b.id;
        connect(button, &QToolButton::clicked, this, [this, id] { host_.ClickButton(id); });
    };
    for (const RibbonGroup& g : host_.ribbon.groups) {
        QWidget* group = MakeGroup(QString::fromStdWString(g.caption));
        group->setObjectName(QString("ribbon-group-%1").arg(g.id));
        pluginGroups_.push_back(group);
        for (const RibbonButton& b : host_.ribbon.buttons)
            if (b.group == g.id)
                addButton(group, b);
    }
    // Buttons made outside any group go together in one unnamed group.
    QWidget* loose = nullptr;
    for (const RibbonButton& b : host_.ribbon.buttons) {
        bool grouped = false;
        for (const RibbonGroup& g : host_.ribbon.groups)
            grouped = grouped || g.id == b.group;
        if (grouped)
            continue;
        if (!loose) {
            loose = MakeGroup(QString());
            pluginGroups_.push_back(loose);
        }
        addButton(loose, b);
    }
}

} // namespace teskar
