/*
 * Shows one host in a window and carries out what the host asks of its window. State flows two
 * ways: a timer runs Sync, which pulls ribbon, tab sheets, measures and view from the host, while
 * the host calls in for dialogs, progress and tab sheet placement. Plugins learn of user actions
 * through the events the window fires on the host. The flag switching_ marks tab changes made by
 * the code itself, so that they are not taken for the user's.
 */
#include "platform/host/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/host/measure_panel.h"
#include "platform/host/model_view.h"
#include "platform/host/ribbon_bar.h"
#include "platform/host/themes.h"
#include "platform/win/utf8.h"

namespace teskar {

namespace {

// "Excel files|*.xlsx|All|*.*" as Qt's "Excel files (*.xlsx);;All (*.*)".
QString QtFilter(const std::wstring& filter)
{
    QStringList parts = QString::fromStdWString(filter).split('|');
    QStringList out;
    // Parts are taken in pairs of description and patterns, and an odd last part is dropped. Qt
    // separates patterns by spaces, so "Images|*.png;*.jpg" becomes "Images (*.png *.jpg)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QString("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return out.join(";;");
}

// The answer codes of the interface's message box.
constexpr std::int32_t IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7;

} // namespace

MainWindow::MainWindow(Host& host, bool scripted) : host_(host), scripted_(scripted)
{
    setObjectName("teskar-main-window");
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ribbon_ = new RibbonBar(host_, central);
    column->addWidget(ribbon_);
    split_ = new QSplitter(Qt::Horizontal, central);
    split_->setObjectName("teskar-split");
    view_ = new ModelView(host_, split_);
    sidePanel_ = new QTabWidget(split_);
    sidePanel_->setObjectName("teskar-side-panel");
    sidePanel_->setMinimumWidth(220);
    sidePanel_->hide();
    split_->addWidget(view_);
    split_->addWidget(sidePanel_);
    // Extra width goes to the view; the side panel keeps its own when the window grows.
    split_->setStretchFactor(0, 1);
    split_->setStretchFactor(1, 0);
    split_->setSizes({760, 320});
    column->addWidget(split_, 1);
    setCentralWidget(central);

    measures_ = new MeasurePanel(host_, this);
    measureDock_ = new QDockWidget("Measures", this);
    measureDock_->setObjectName("teskar-measure-dock");
    measureDock_->setWidget(measures_);
    addDockWidget(Qt::RightDockWidgetArea, measureDock_);
    measureDock_->hide();

    // Needs ribbon_ and measureDock_ to exist, since it adds buttons to the one and connects
    // signals to the other.
    BuildHostCommands();
    statusBar()->showMessage("Ready");
    // Qt emits this for tab changes made by code too. Those run with switching_ set and are
    // skipped here, so only the user's click activates a sheet on the host.
    connect(sidePanel_, &QTabWidget::currentChanged, this, [this](int index) {
        if (switching_)
            return;
        for (const auto& [id, page] : pages_)
            if (sidePanel_->indexOf(page) == index)
                host_.ActivateTabSheet(id);
    });

    // The host keeps plain pointers to this window, which the destructor has to take back.
    host_.mainWindow = this;
    host_.window = this;
    // The window polls the host: a change to the ribbon or tab sheets appears at the next tick, at
    // most about 50 ms later when the event loop is free.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { Sync(); });
    timer->start(50);
    resize(1100, 720);
    UpdateTitle();
}

MainWindow::~MainWindow()
{
    // Another window may have taken over the host since, and its pointers must stay.
    if (host_.window == this)
        host_.window = nullptr;
    if (host_.mainWindow == this)
        host_.mainWindow = nullptr;
}

void MainWindow::BuildHostCommands()
{
    QStyle* s = style();
    QWidget* model = ribbon_->AddHostGroup("Model");
    ribbon_->AddHostButton(model, "host-open", s->standardIcon(QStyle::SP_DialogOpenButton), "Open",
                           "Open a model file", [this] { OpenModelCommand(); });
    ribbon_->AddHostButton(model, "host-reload", s->standardIcon(QStyle::SP_BrowserReload), "Reload",
                           "Read the model file again", [this] {
                               // Does nothing until a model has been opened through this window.
                               if (!modelPath_.empty())
                                   OpenModel(modelPath_);
                           });
    QWidget* view = ribbon_->AddHostGroup("View");
    ribbon_->AddHostButton(view, "host-theme", s->standardIcon(QStyle::SP_DesktopIcon), "Theme",
                           "Switch between the light and the dark theme", [this] {
                               ApplyTheme(host_, host_.gui.theme == DarkTheme ? LightTheme : DarkTheme);
                               view_->Refresh();
                           });
    touch_ = ribbon_->AddHostButton(view, "host-touch", s->standardIcon(QStyle::SP_DialogYesButton), "Touch mode",
                                    "Larger controls for touch screens", [this] {
                                        // The lambda reads touch_ when clicked, by which time the
                                        // assignment around this call is done.
                                        host_.gui.touchMode = touch_->isChecked();
                                        host_.FireGuiColorsChange();
                                    });
    touch_->setCheckable(true);
    QToolButton* measure = ribbon_->AddHostButton(view, "host-measure", s->standardIcon(QStyle::SP_FileDialogDetailedView),
                                                  "Measure", "Measure the selected objects", [] {});
    measure->setCheckable(true);
    // Button and dock follow each other, so closing the dock by its own button also releases the
    // Measure button. The two connections do not loop, because setting a checked state that
    // already holds emits no signal.
    connect(measure, &QToolButton::toggled, measureDock_, &QDockWidget::setVisible);
    connect(measureDock_, &QDockWidget::visibilityChanged, measure, &QToolButton::setChecked);
}

void MainWindow::UpdateTitle()
{
    QString name = modelPath_.empty() ? QString() : QFileInfo(QString::fromStdString(modelPath_)).fileName();
    setWindowTitle(name.isEmpty() ? QString("Teskar") : QString("Teskar - %1").arg(name));
}

// Answers whether the model was loaded. A failed load is reported in a message box through the
// host, so a scripted answer can serve it too. The path is stored only after success, which leaves
// Reload and the title on the earlier file. Reload passes modelPath_ itself, so the assignment
// below may be to itself, which std::string allows.
bool MainWindow::OpenModel(const std::string& path)
{
    try {
        host_.LoadModelFile(path);
    } catch (const std::exception& error) {
        std::wstring text = L"The model could not be opened.\n" + win::FromUtf8(error.what());
        host_.MessageBox(L"Teskar", text.c_str(), MessageBoxError);
        return false;
    }
    modelPath_ = path;
    UpdateTitle();
    // Updates the panels now instead of at the next tick. The explicit refresh follows because
    // Sync redraws the view only when the count of logged calls has changed.
    Sync();
    view_->Refresh();
    return true;
}

void MainWindow::OpenModelCommand()
{
    Dialogs& dialogs = host_.dialogs;
    std::vector<std::wstring> files;
    // A queued answer comes before any dialog and is used up even when it is a cancel (nullopt),
    // which leaves the list empty. In a script without an answer the command does nothing.
    if (!dialogs.openAnswers.empty()) {
        if (dialogs.openAnswers.front())
            files = *dialogs.openAnswers.front();
        dialogs.openAnswers.pop_front();
    } else if (AsksTheUser()) {
        files = OpenFiles(L"Models|*.json|All files|*", false);
    }
    if (!files.empty())
        OpenModel(win::ToUtf8(files.front()));
}

void MainWindow::Sync()
{
    ribbon_->Sync();
    SyncTabSheets();
    measures_->Sync();
    // Any host call may have changed what the view shows.
    std::size_t calls = host_.log.Calls().size();
    if (calls != seenCalls_) {
        seenCalls_ = calls;
        view_->Refresh();
    }
}

QWidget* MainWindow::Page(std::int32_t tabSheet) const
{
    auto found = pages_.find(tabSheet);
    return found == pages_.end() ? nullptr : found->second;
}

// Brings pages_ in line with the host's tab sheets: first drops pages whose sheet is gone, then
// adds pages for new sheets, then settles which one is in front. The order matters, as the last
// step picks only among sheets that have a page.
void MainWindow::SyncTabSheets()
{
    // Pages of tab sheets that went (their plugin unloaded). Widgets the
    // plugin left on them are not deleted here: their code may be gone.
    for (auto it = pages_.begin(); it != pages_.end();) {
        bool kept = false;
        for (const HostTabSheet& sheet : host_.ribbon.tabSheets)
            kept = kept || sheet.id == it->first;
        if (kept) {
            ++it;
            continue;
        }
        // A Qt widget deletes its children with it, so they are detached before the page goes.
        for (QWidget* child : it->second->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->hide();
            child->setParent(nullptr);
        }
        // Removing the front tab makes another one current; without the flag that would activate a
        // sheet while pages_ is still being changed.
        switching_ = true;
        sidePanel_->removeTab(sidePanel_->indexOf(it->second));
        switching_ = false;
        it->second->deleteLater();
        placed_.erase(it->first);
        it = pages_.erase(it);
    }
    for (const HostTabSheet& sheet : host_.ribbon.tabSheets) {
        if (pages_.count(sheet.id))
            continue;
        auto* page = new QWidget;
        page->setObjectName(QString("tab-sheet-%1").arg(sheet.id));
        page->installEventFilter(this);
        pages_[sheet.id] = page;
        // The first tab added becomes current at once, which is no choice of the user's.
        switching_ = true;
        sidePanel_->addTab(page, QString::fromStdWString(sheet.caption));
        switching_ = false;
    }
    sidePanel_->setVisible(!pages_.empty());
    if (pages_.empty())
        return;
    // The sheet the host or a plugin made active comes to the front; with
    // none, the first one.
    std::int32_t active = host_.ribbon.activeTabSheet;
    if (!pages_.count(active))
        active = pages_.begin()->first;
    // Both the front page and the host's id must match. With one new sheet of id 1 and the host's
    // active id still 0, page 1 is already in front, but the ids differ, so the host is told. Once
    // both agree, later ticks fire nothing.
    if (sidePanel_->currentWidget() != pages_[active] || host_.ribbon.activeTabSheet != active)
        host_.ActivateTabSheet(active);
}

viewer::TabSheetPlacement MainWindow::ShowTabSheet(std::int32_t tabSheet)
{
    // A sheet made since the last Sync has no page yet and is answered with no window and size 0
    // by 0.
    QWidget* page = Page(tabSheet);
    if (!page)
        return {tabSheet, nullptr, 0, 0};
    // The page gets its size from the layouts; its resize here is no
    // placement of its own.
    switching_ = true;
    sidePanel_->setCurrentWidget(page);
    sidePanel_->show();
    // Layout requests normally wait for the event loop. Sending them now gives the page its final
    // size before it is measured below.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    switching_ = false;
    // Remembered so that a later resize event with this same size sends no second placement.
    placed_[tabSheet] = page->size();
    return {tabSheet, page, page->width(), page->height()};
}

void MainWindow::SendPlacement(std::int32_t tabSheet)
{
    QWidget* page = Page(tabSheet);
    if (!page)
        return;
    placed_[tabSheet] = page->size();
    host_.FireTabSheetPlacement({tabSheet, page, page->width(), page->height()});
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the active sheet's page, while it is in front, reports a resize, and only when its size
    // differs from the one last placed: after 320 by 500, another 320 by 500 is silent and 400 by
    // 500 is sent. The event is passed on in either case.
    if (event->type() == QEvent::Resize && !switching_) {
        for (const auto& [id, page] : pages_) {
            if (page != watched || sidePanel_->currentWidget() != page || host_.ribbon.activeTabSheet != id)
                continue;
            auto placed = placed_.find(id);
            if (placed == placed_.end() || placed->second != page->size())
                SendPlacement(id);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Plugins can refuse the close only while a model is loaded. They are told that the window
    // closes only after none has refused.
    if (host_.HasModel() && !host_.FireCanClearModel()) {
        event->ignore();
        return;
    }
    host_.Fire(Api::on_main_form_close);
    event->accept();
}

void MainWindow::PropertiesWritten()
{
    // One event for all the properties a command writes, after it.
    if (propertiesWritten_)
        return;
    propertiesWritten_ = true;
    // A zero timer fires once control is back in the event loop. The flag is cleared before the
    // event, so that properties written by a plugin's handler lead to another event instead of
    // being lost.
    QTimer::singleShot(0, this, [this] {
        propertiesWritten_ = false;
        host_.Fire(Api::on_property_change);
    });
}

bool MainWindow::AsksTheUser() const
{
    return !scripted_ || (scriptQueued && scriptQueued());
}

std::int32_t MainWindow::MessageBox(const std::wstring& caption, const std::wstring& text, std::int32_t style)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The high four bits of the low byte pick the icon, the low four the buttons: 0x24 is a
    // question with Yes and No, 0x31 a warning with OK and Cancel. Unlisted values give no icon or
    // a plain OK.
    switch (style & 0xF0) {
    case 0x10: icon = QMessageBox::Critical; break;
    case 0x20: icon = QMessageBox::Question; break;
    case 0x30: icon = QMessageBox::Warning; break;
    case 0x40: icon = QMessageBox::Information; break;
    default: break;
    }
    using B = QMessageBox;
    QMessageBox::StandardButtons buttons;
    switch (style & 0xF) {
    case 1: buttons = B::Ok | B::Cancel; break;
    case 2: buttons = B::Abort | B::Retry | B::Ignore; break;
    case 3: buttons = B::Yes | B::No | B::Cancel; break;
    case 4: buttons = B::Yes | B::No; break;
    case 5: buttons = B::Retry | B::Cancel; break;
    default: buttons = B::Ok; break;
    }
    QMessageBox box(icon, QString::fromStdWString(caption), QString::fromStdWString(text), buttons, this);
    box.setObjectName("teskar-message-box");
    win::ActivationKeeper activation;
    const int answer = box.exec();
    activation.Restore();
    switch (answer) {
    case B::Ok: return IdOk;
    case B::Abort: return IdAbort;
    case B::Retry: return IdRetry;
    case B::Ignore: return IdIgnore;
    case B::Yes: return IdYes;
    case B::No: return IdNo;
    default: return IdCancel;
    }
}

std::vector<std::wstring> MainWindow::OpenFiles(const std::wstring& filter, bool multiple)
{
    QFileDialog dialog(this, "Open");
    dialog.setObjectName("teskar-open-dialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // A file type reads as its description alone, which usually names its
    // patterns already, as in the system's dialog.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!filter.empty())
        dialog.setNameFilter(QtFilter(filter));
    std::vector<std::wstring> files;
    win::ActivationKeeper activation;
    const int shown = dialog.exec();
    activation.Restore();
    // A cancelled dialog leaves the list empty, which is how callers tell a cancel.
    if (shown == QDialog::Accepted)
        for (const QString& file : dialog.selectedFiles())
            files.push_back(file.toStdWString());
    return files;
}

void MainWindow::ShowProgress(bool show, const std::wstring& caption)
{
    if (!show) {
        if (progress_) {
            progress_->hide();
            progress_->deleteLater();
        }
        if (progressActivation_)
            progressActivation_->Restore();
        progressActivation_.reset();
        return;
    }
    // Showing again while the dialog exists reuses it with a new caption and position 0. The
    // activation keeper is a member because it spans several calls, from the first show to the
    // hide.
    if (!progress_) {
        progressActivation_ = std::make_unique<win::ActivationKeeper>();
        progress_ = new QProgressDialog(this);
        progress_->setObjectName("teskar-progress");
        progress_->setWindowModality(Qt::ApplicationModal);
        // Without these two, Qt would reset and hide the dialog at its maximum; here it stays
        // until the host hides it. The zero duration shows it without Qt's usual delay.
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setMinimumDuration(0);
    }
    progress_->setWindowTitle(QString::fromStdWString(caption));
    progress_->setLabelText(QString::fromStdWString(caption));
    progress_->setValue(0);
    progress_->show();
    QCoreApplication::processEvents();
}

bool MainWindow::UpdateProgress(std::int32_t position, std::int32_t maximum, const std::wstring& text)
{
    if (!progress_)
        return true;
    // Qt takes a range of 0 to 0 as a busy indicator, so the maximum is at least 1. The position
    // is held inside the range: 150 of 100 shows 100, and 5 of 0 shows 1. The maximum is set
    // first, so that the value is judged against the new range.
    progress_->setMaximum(std::max(1, maximum));
    progress_->setValue(std::clamp(position, 0, std::max(1, maximum)));
    if (!text.empty())
        progress_->setLabelText(QString::fromStdWString(text));
    // Lets the user's Cancel in.
    QCoreApplication::processEvents();
    return !progress_->wasCanceled();
}

} // namespace teskar
