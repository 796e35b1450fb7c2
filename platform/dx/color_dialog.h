// The library's colour dialog: a colour with alpha, the user's custom
// colours, and the colour picker part. A modal Qt colour dialog that keeps
// alpha. A test answers it either like a person (the dialog shows and the
// test sets its colour and accepts it) or with an installed answer, so that
// no dialog shows at all.
#pragma once

#include "platform/vcl/classes.h"
#include "platform/vcl/dialogs.h"

#include <cstdint>
#include <functional>
#include <memory>

// A colour as 0xAARRGGBB.
using TdxAlphaColor = std::uint32_t;

struct TdxColorPickerOptions {
    // The picker shows when the dialog opens.
    bool DefaultVisible = false;
};

struct TdxColorDialogOptions {
    TdxColorPickerOptions ColorPicker;
};

class TdxColorDialog : public TCommonDialog {
public:
    // How many custom colours the dialog keeps.
    static constexpr int CustomColorCount = 16;

    explicit TdxColorDialog(TComponent* owner);
    ~TdxColorDialog() override;

    TdxAlphaColor Color() const { return FColor; }
    void SetColor(TdxAlphaColor value) { FColor = value; }
    // One colour per line as eight hex digits AARRGGBB; lines that are no
    // colour leave their place white. Read when the dialog opens, written
    // (all places) when the user confirms it.
    TStrings* CustomColors() const { return FCustomColors.get(); }
    TdxColorDialogOptions& Options() { return FOptions; }

    // Shows the dialog modally over the parent window (centred on it).
    bool Execute(HWND parent) override;
    using TCommonDialog::Execute;

    // With an answer installed, Execute shows nothing: the answer plays the
    // user (sets Color and CustomColors) and returns true for OK, false for
    // Cancel; on Cancel the dialog's colour and custom colours are restored.
    // An empty function restores the real dialog.
    static void SetTestAnswer(std::function<bool(TdxColorDialog&)> answer);

    // The text of a custom colour line and back (false for no colour).
    static std::wstring ColorText(TdxAlphaColor color);
    static bool ParseColorText(const std::wstring& text, TdxAlphaColor& color);

private:
    bool RunDialog(HWND parent);

    TdxAlphaColor FColor = 0xFF000000;
    std::unique_ptr<TStringList> FCustomColors;
    TdxColorDialogOptions FOptions;
};
