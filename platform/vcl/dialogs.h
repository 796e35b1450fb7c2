// The file dialogs: a modal Qt file dialog with the Win32 filter form
// ("text|*.ext|text|*.a;*.b"), a 1-based filter index, the default
// extension, the overwrite prompt of the save dialog and an optional check
// box below the file list. A test answers a dialog either like a person
// (the dialog shows and the test fills and accepts it) or with an installed
// answer, so that no dialog shows at all.
#pragma once

#include "platform/vcl/classes.h"
#include "platform/vcl/enum_set.h"
#include "platform/win/types.h"

#include <functional>
#include <memory>
#include <string>

enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
    ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
    ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
    ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
using TOpenOptions = EnumSet<TOpenOption>;

// Base of the modal system dialogs.
class TCommonDialog : public TComponent {
public:
    explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
    // Shows the dialog modally; true when the user confirmed it.
    bool Execute() { return Execute(nullptr); }
    virtual bool Execute(HWND parent) = 0;

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    // Runs just before the dialog shows and just after it closed.
    virtual void DoShow();
    virtual void DoClose();
};

class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* owner);
    ~TOpenDialog() override;

    const std::wstring& FileName() const { return FFileName; }
    void SetFileName(const std::wstring& value) { FFileName = value; }
    // Every chosen file (one unless ofAllowMultiSelect).
    TStrings* Files() const { return FFiles.get(); }
    const std::wstring& Filter() const { return FFilter; }
    void SetFilter(const std::wstring& value) { FFilter = value; }
    // 1-based position of the chosen filter; 0 stands for the first.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int value) { FFilterIndex = value; }
    // Extension (without the dot) given to a name typed without one when the
    // chosen filter names none.
    const std::wstring& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::wstring& value) { FDefaultExt = value; }
    const std::wstring& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::wstring& value) { FInitialDir = value; }
    const std::wstring& Title() const { return FTitle; }
    void SetTitle(const std::wstring& value) { FTitle = value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }

    // A check box shown below the file list when it has a caption.
    const std::wstring& CheckBoxCaption() const { return FCheckBoxCaption; }
    void SetCheckBoxCaption(const std::wstring& value) { FCheckBoxCaption = value; }
    bool CheckBoxChecked() const { return FCheckBoxChecked; }
    void SetCheckBoxChecked(bool value) { FCheckBoxChecked = value; }

    bool Execute(HWND parent) override;
    using TCommonDialog::Execute;

    // With an answer installed, Execute shows nothing: the answer plays the
    // user (sets FileName, FilterIndex, the check box) and returns true for
    // OK, false for Cancel. It is asked again after a refused overwrite.
    // An empty function restores the real dialog.
    static void SetTestAnswer(std::function<bool(TOpenDialog&)> answer);

protected:
    virtual bool IsSaveDialog() const { return false; }

private:
    bool RunDialog(HWND parent);
    std::wstring WithExtension(const std::wstring& name) const;
    bool Acceptable(HWND parent);

    std::wstring FFileName;
    std::unique_ptr<TStringList> FFiles;
    std::wstring FFilter;
    int FFilterIndex = 1;
    std::wstring FDefaultExt;
    std::wstring FInitialDir;
    std::wstring FTitle;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
    std::wstring FCheckBoxCaption;
    bool FCheckBoxChecked = false;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

protected:
    bool IsSaveDialog() const override { return true; }
};
