/*
 * Builds a modal message box from a text, flags and caption lists, and returns the number of the
 * chosen button. show_message_dialog sets the icon and font, then calls make_buttons, adds the
 * optional check box, and calls make_text and ShowModal. The order matters: make_buttons measures
 * with the form's font and leaves buttons_width, from which make_text chooses the final width, and
 * FormShow settles the heights. Each button carries its result in its Tag, which button_click
 * turns into result. A MessageBoxAccessible, made on the first request, gives the message text to
 * accessibility clients.
 */
#include "qd/message_dialog.h"

#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/accessibility.h"
#include "platform/win/system_ui.h"
#include "qd/library_texts.h"
#include "qd/panel.h"

#include <algorithm>

namespace {

// Items of a "|"-separated list; none for an empty or missing list.
std::vector<std::wstring> split_list(const wchar_t* list)
{
    std::vector<std::wstring> items;
    if (!list || !*list)
        return items;
    std::wstring item;
    for (const wchar_t* p = list; *p; ++p) {
        if (*p == L'|') {
            items.push_back(item);
            item.clear();
        } else {
            item += *p;
        }
    }
    // The last item has no separator after it, so it is added here; "A||B" gives three items with
    // an empty middle one, and "A|" gives two.
    items.push_back(item);
    return items;
}

struct StandardButton {
    std::wstring caption;
    int result;
};

// The standard buttons of a box type, captioned from the library's texts (a
// "|"-separated list for a set of several) so that the installed
// translation reaches them; none for the types without a set.
std::vector<StandardButton> standard_buttons(unsigned type)
{
    Qd_Text texts;
    std::vector<int> results;
    switch (type) {
    case 0: texts = Qd_Text::warning_ok, results = {6}; break;
    case 1: texts = Qd_Text::warning_ok_cancel, results = {6, 7}; break;
    case 3: texts = Qd_Text::warning_yes_no_cancel, results = {6, 7, 2}; break;
    case 4: texts = Qd_Text::warning_yes_no, results = {6, 7}; break;
    default: return {};
    }
    const std::wstring list = qd_localized_text(texts);
    // The single OK caption is not split, so a "|" in its translation stays part of the text.
    std::vector<std::wstring> captions = type == 0 ? std::vector<std::wstring>{list} : split_list(list.c_str());
    // A translation with fewer items than buttons leaves the rest empty.
    captions.resize(results.size());
    std::vector<StandardButton> buttons;
    for (std::size_t i = 0; i < results.size(); ++i)
        buttons.push_back({captions[i], results[i]});
    return buttons;
}

int result_of(const TButton* button)
{
    const auto code = static_cast<int>(button->Tag());
    // Tags below 10 are standard results and pass unchanged. Extra buttons are tagged from 10 up
    // and come out negative: 10 gives -1, 11 gives -2.
    return code < 10 ? code : 9 - code;
}

QD_Panel* make_panel(Tdlg_message* form, TWinControl* parent, TAlign align, int height)
{
    auto* panel = new QD_Panel(form);
    panel->SetParent(parent);
    panel->SetBevelOuter(bvNone);
    panel->SetHeight(height);
    panel->SetAlign(align);
    return panel;
}

} // namespace

MessageBoxAccessible::MessageBoxAccessible(Tdlg_message* form) : form_(form)
{
    set_window(form->HandleAllocated() ? form->Handle() : nullptr);
}

QD::Accessible* MessageBoxAccessible::make_clone()
{
    // form_ is tested here and in child_name, because a client can hold this object longer than
    // the dialog lives.
    if (!form_)
        return nullptr;
    form_->raise_focus_events();
    return new MessageBoxAccessible(form_);
}

// The child id is ignored and the whole message is the name. SysAllocString makes a new string
// that the receiver must free.
BSTR MessageBoxAccessible::child_name(int) { return SysAllocString(form_ ? form_->message_text.c_str() : L""); }

int MessageBoxAccessible::child_role(int) { return ROLE_SYSTEM_WINDOW; }

unsigned MessageBoxAccessible::child_state(int) { return STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE; }

Tdlg_message::Tdlg_message()
{
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientSize(251, 103);
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnActivate = [this](TObject* sender) { FormActivate(sender); };

    pnl_btns = make_panel(this, this, alBottom, 20);
    // The check box stands in the button panel from the start, before the
    // buttons, so that a button made later lies above its wide label.
    checkbox = new TCheckBox(this);
    checkbox->SetParent(pnl_btns);
    checkbox->SetLeft(9);
    checkbox->SetWidth(200);
    checkbox->Hide();
    pnl_line = make_panel(this, this, alBottom, 2);
    // Placed just above the button panel so that bottom alignment stacks the line over the
    // buttons, not under them.
    pnl_line->SetTop(pnl_btns->Top() - 2);
    pnl_line->SetBevelOuter(bvLowered);
    pnl_main = make_panel(this, this, alTop, 81);
    pnl_icon = make_panel(this, pnl_main, alLeft, 56);
    pnl_icon->SetWidth(56);
    pnl_icon->SetBorderWidth(12);
    image = new TImage(this);
    image->SetParent(pnl_icon);
    image->SetBounds(12, 12, 32, 32);
    image->SetAutoSize(true);
    pnl_message = make_panel(this, pnl_main, alClient, 56);
    pnl_message->SetBorderWidth(12);
    pnl_space = make_panel(this, pnl_message, alTop, 1);
}

Tdlg_message::~Tdlg_message()
{
    // Buttons and labels are created without an owner, so the form would not delete them by itself
    // as it does the panels.
    for (TButton* b : buttons)
        delete b;
    for (TLabel* l : text_lines)
        delete l;
    if (accessible_) {
        // Clients may still hold references after this Release, so the object is cut off from the
        // form first.
        accessible_->disconnect();
        accessible_->Release();
    }
}

void Tdlg_message::button_click(TObject* sender)
{
    result = result_of(static_cast<TButton*>(sender));
    // Setting a modal result is what ends ShowModal; mrOk here means only that some button was
    // clicked, whichever it was.
    if (ModalResult() == mrNone)
        SetModalResult(mrOk);
}

void Tdlg_message::make_buttons(unsigned flags, const wchar_t* extra, const wchar_t* caption_list)
{
    const std::vector<std::wstring> extras = split_list(extra);
    std::vector<std::wstring> captions = split_list(caption_list);
    // Padding for the largest standard set of three, so that a short or missing caption list can
    // be indexed below; an empty entry keeps the standard caption.
    captions.insert(captions.end(), 3, std::wstring());
    const std::vector<StandardButton> standard = standard_buttons(flags & 0x0F);
    const int standard_count = static_cast<int>(standard.size());
    const int count = static_cast<int>(extras.size()) + standard_count;
    // Four buttons form two rows of two; other counts fill rows of three.
    const int columns = count == 4 ? 2 : 3;

    // A one-pixel bitmap is enough, as its canvas serves only to measure captions in the form's
    // font.
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(*Font());
    int largest_top = 0, largest_left = 0;
    for (int i = 0; i < count; ++i) {
        auto* button = new TButton(nullptr);
        button->SetName(L"Btn" + std::to_wstring(i + 1));
        button->SetParent(pnl_btns);
        // With mrNone the button does not close the form by itself; button_click stores the result
        // first.
        button->SetModalResult(mrNone);
        if (i == 0)
            default_button = button;
        std::wstring caption;
        if (i < standard_count) {
            button->SetTag(standard[i].result);
            const std::wstring& replacement = captions[static_cast<std::size_t>(i)];
            caption = replacement.empty() ? standard[i].caption : replacement;
            last_standard_button = button;
        } else {
            button->SetTag(10 + (i - standard_count));
            caption = extras[static_cast<std::size_t>(i - standard_count)];
        }
        // Marks are read in the order #, $, ~: "#$~Run" is cancel, default and shield button with
        // the caption "Run", while "$#Run" keeps its "#" as text. If several buttons carry the
        // same # or $ mark, the last one wins.
        if (!caption.empty() && caption[0] == L'#') {
            cancel_button = button;
            caption.erase(0, 1);
        }
        if (!caption.empty() && caption[0] == L'$') {
            default_button = button;
            caption.erase(0, 1);
        }
        if (!caption.empty() && caption[0] == L'~') {
            caption.erase(0, 1);
            button->Perform(BCM_SETSHIELD, 0, 1);
        }
        button->SetCaption(caption);

        int offset = 0;
        // Centres an incomplete last row in the 324 pixels of three columns. With 5 buttons the
        // last row holds 2, so the offset is (324 - 216) / 2 = 54 and they stand at 62 and 170.
        if (count > 4 && i / columns == count / columns && count % columns != 0)
            offset = (324 - (count % columns) * 108) / 2;
        const int left = (i % columns) * 108 + 8 + offset;
        const int top = (i / columns) * 33 + 8;
        const int width = std::max(measure.Canvas()->TextWidth(caption) + 8, 100);
        button->SetBounds(left, top, width, 25);
        button->OnClick = [this](TObject* sender) { button_click(sender); };
        buttons.push_back(button);
    }
    // Without a "#" mark the last standard button answers Esc, so a lone OK is both default and
    // cancel. With extra buttons only, there may be no cancel button at all.
    if (!cancel_button)
        cancel_button = last_standard_button;
    if (cancel_button)
        cancel_button->SetCancel(true);
    if (default_button)
        default_button->SetDefault(true);
    // Captions wider than the column push their right neighbours on. A button 130 wide at 8 moves
    // the next from 116 to 146, and the following one is compared with that new place.
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        TButton* previous = buttons[i - 1];
        TButton* button = buttons[i];
        if (button->Top() == previous->Top() && button->Left() < previous->Left() + previous->Width() + 8)
            button->SetLeft(previous->Left() + previous->Width() + 8);
    }
    for (TButton* b : buttons) {
        largest_top = std::max(largest_top, b->Top());
        largest_left = std::max(largest_left, b->Left());
    }
    // Leaves 8 pixels under the last row of 25-pixel buttons: 41 for one row, 74 for two.
    pnl_btns->SetHeight(largest_top + 33);
    buttons_width = (ClientWidth() - pnl_btns->Width()) + largest_left + 108;
}

void Tdlg_message::make_text(const std::wstring& message)
{
    message_text = message;
    std::vector<std::wstring> lines;
    std::wstring line;
    for (wchar_t c : message) {
        if (c == L'\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    // Only blank lines at the end are dropped; those inside the message keep their label, and an
    // empty message has none.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();

    const int border = pnl_message->BorderWidth();
    int widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* label = new TLabel(nullptr);
        label->SetName(L"Txt" + std::to_wstring(i + 1));
        label->SetParent(pnl_message);
        label->SetBounds(border, border, 1, 1);
        label->SetWordWrap(false);
        label->SetParentFont(true);
        label->SetCaption(lines[i]);
        widest = std::max(widest, label->Width());
        text_lines.push_back(label);
    }

    // Adds what lies beside the message panel, such as the icon, so the icon panel must be shown
    // or hidden before this.
    int width = widest + (ClientWidth() - pnl_message->Width()) + 2 * border;
    // The later limits win: at least the buttons' width, then at most 520, then at least 400 with
    // a check box. A needed width of 180 with buttons of 332 gives 332, or 400 with the check box.
    width = std::min(width, Screen->DesktopWidth() / 2);
    width = std::max(width, buttons_width);
    width = std::min(width, 520);
    if (checkbox->Visible())
        width = std::max(width, 400);
    final_width = width;
    SetClientWidth(width);

    int bottom = pnl_space->Top() + pnl_space->Height();
    for (TLabel* label : text_lines) {
        label->SetAutoSize(false);
        label->SetWordWrap(true);
        // Each label starts below the previous one, which keeps the top-aligned lines in message
        // order.
        label->SetBounds(label->Left(), bottom + 1, 1, 1);
        label->SetAlign(alTop);
        label->SetTop(bottom + 1);
        bottom = label->Top() + label->Height();
    }
}

void Tdlg_message::FormShow(TObject*)
{
    // Turned on again only now, when the panel has its final width, so that each height fits the
    // wrapped text.
    for (TLabel* label : text_lines)
        label->SetAutoSize(true);
    const int b = pnl_message->BorderWidth();
    const int t = (text_lines.empty() ? pnl_space->Top() + pnl_space->Height()
                                      : text_lines.back()->Top() + text_lines.back()->Height()) +
                  b;
    // A text shorter than the icon panel keeps that panel's height, and the spacer moves it
    // towards the icon's middle; a longer text sets the height itself.
    if (t + 2 * b < pnl_icon->Height()) {
        pnl_main->SetHeight(pnl_icon->Height());
        pnl_space->SetHeight((image->Height() - t) / 2 + pnl_icon->BorderWidth() - b);
    } else {
        pnl_main->SetHeight(t + 2 * b);
    }
    if (buttons_width < final_width) {
        // Moves the row of buttons to the right edge when the text made the form wider: 400
        // against 332 shifts each by 68.
        const int shift = ClientWidth() - buttons_width;
        for (TButton* button : buttons)
            button->SetLeft(button->Left() + shift);
    }
    SetClientHeight(pnl_main->Height() + pnl_btns->Height());
    focus_control(default_button);
}

void Tdlg_message::raise_focus_events()
{
    NotifyWinEvent(EVENT_OBJECT_SELECTION, Handle(), OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void Tdlg_message::FormActivate(TObject*) { raise_focus_events(); }

void Tdlg_message::WndProc(TMessage& m)
{
    if (m.Msg == WM_GETOBJECT) {
        // Other object ids get 0, which tells Windows that no custom object is offered for them.
        if (static_cast<LONG>(m.LParam) != OBJID_CLIENT) {
            m.Result = 0;
            return;
        }
        // One object is kept for the form's life and handed out again for later requests.
        if (!accessible_) {
            accessible_ = new MessageBoxAccessible(this);
            raise_focus_events();
        }
        m.Result = LresultFromObject(IID_IAccessible, m.WParam, accessible_);
        return;
    }
    TSizeForm::WndProc(m);
}

int show_message_dialog(const std::wstring& message, const std::wstring& caption, unsigned flags, const wchar_t* extra,
                        const wchar_t* captions, bool* check, const wchar_t* check_text)
{
    std::unique_ptr<Tdlg_message> form(NewObject<Tdlg_message>());

    LPCWSTR icon = nullptr;
    switch (flags & 0xF0) {
    case 0x10: icon = IDI_HAND; break;
    case 0x20: icon = IDI_QUESTION; break;
    case 0x30: icon = IDI_EXCLAMATION; break;
    case 0x40: icon = IDI_ASTERISK; break;
    default: break;
    }
    if (icon) {
        TBitmap* picture = form->image->Picture()->Bitmap();
        picture->SetSize(32, 32);
        DrawIcon(picture->Canvas()->Handle(), 0, 0, LoadIconW(nullptr, icon));
        // DrawIcon paints straight on the device context, so the picture is told of the change by
        // hand.
        form->image->Picture()->Changed();
    } else {
        form->pnl_icon->Hide();
    }
    form->SetCaption(caption);

    NONCLIENTMETRICSW metrics;
    metrics.cbSize = sizeof(metrics);
    // Must come before make_buttons, which measures with this font, and make_text, whose labels
    // inherit it. If the call fails, the form keeps its own font.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        form->Font()->assign_logfont(metrics.lfMessageFont);
        form->Font()->SetColor(clWindowText);
    }

    // Sets the panel height by which the check box is centred below; the check box must in turn be
    // visible before make_text tests it.
    form->make_buttons(flags, extra, captions);
    if (check) {
        const unsigned type = flags & 0x0F;
        std::wstring text = check_text ? std::wstring(check_text)
                                       : qd_localized_text(type <= 1 ? Qd_Text::check_dont_show_again
                                                                     : Qd_Text::check_remember_my_choice);
        form->checkbox->SetCaption(text);
        form->checkbox->SetChecked(*check);
        form->checkbox->SetTop((form->pnl_btns->Height() - form->checkbox->Height()) / 2);
        form->checkbox->Show();
    }
    form->make_text(message);

    const TModalResult ended = form->ShowModal();
    // Closing the window without a button counts as the cancel button; without one, result keeps
    // its earlier value.
    if (ended != mrOk && form->cancel_button)
        form->result = result_of(form->cancel_button);
    // Written back however the dialog ended, so cancelling does not discard the user's tick.
    if (check)
        *check = form->checkbox->Checked();
    return form->result;
}
