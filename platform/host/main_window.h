// The host's main window: the ribbon, the model view, the side panel of the
// plugins' tab sheets, the measure tool and the host's dialogs. It is the
// window handle plugins get at load and own their windows by.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/win/activation.h"

class QDockWidget;
class QProgressDialog;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace teskar {

class MeasurePanel;
class ModelView;
class RibbonBar;

class MainWindow : public QMainWindow, public HostWindow {
public:
    // scripted: questions no script answered take the defaults instead of
    // asking, unless asks() says a script queued actions for a dialog.
    MainWindow(Host& host, bool scripted);
    ~MainWindow() override;

    // Opens a model file as the user does: a file that fails to load
    // leaves the loaded model and says why in a message box. False then.
    bool OpenModel(const std::string& path);
    // Takes over what changed in the host: ribbon, tab sheets, view, measures.
    void Sync();

    ModelView* View() const { return view_; }
    RibbonBar* Ribbon() const { return ribbon_; }
    QTabWidget* SidePanel() const { return sidePanel_; }
    // The page widget of a tab sheet; null when there is none.
    QWidget* Page(std::int32_t tabSheet) const;
    // Whether real dialogs may show for a scripted run (actions are queued).
    std::function<bool()> scriptQueued;

    // HostWindow
    std::int32_t MessageBox(const std::wstring& caption, const std::wstring& text, std::int32_t style) override;
    std::vector<std::wstring> OpenFiles(const std::wstring& filter, bool multiple) override;
    void ShowProgress(bool show, const std::wstring& caption) override;
    bool UpdateProgress(std::int32_t position, std::int32_t maximum, const std::wstring& text) override;
    viewer::TabSheetPlacement ShowTabSheet(std::int32_t tabSheet) override;
    void PropertiesWritten() override;
    bool AsksTheUser() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHostCommands();
    void OpenModelCommand();
    void SyncTabSheets();
    void SendPlacement(std::int32_t tabSheet);
    void UpdateTitle();

    Host& host_;
    bool scripted_;
    RibbonBar* ribbon_;
    ModelView* view_;
    QTabWidget* sidePanel_;
    QSplitter* split_;
    QDockWidget* measureDock_;
    MeasurePanel* measures_;
    QToolButton* touch_ = nullptr;
    QPointer<QProgressDialog> progress_;
    // The window active before the progress dialog showed, given back when it goes.
    std::unique_ptr<win::ActivationKeeper> progressActivation_;
    std::map<std::int32_t, QWidget*> pages_;         // by tab sheet
    std::map<std::int32_t, QSize> placed_;           // the size last sent
    std::string modelPath_;
    std::size_t seenCalls_ = 0;
    bool switching_ = false;
    bool propertiesWritten_ = false;  // on_property_change is on its way
};

} // namespace teskar
