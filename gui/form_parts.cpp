/*
 * Creates and wires controls for dialogs; a control made here is owned by its parent, so callers
 * keep plain pointers and need not delete them. MakeLine is MakePanel with fixed values, and
 * MakeActionButton creates a button, then lets BindActionButton tie it to an action through the
 * action's change callback. MakeToggleButton comes after that, once the siblings exist whose group
 * numbers it must avoid.
 */
#include "gui/form_parts.h"

#include "platform/vcl/graphics.h"
#include "qd/custom_button.h"
#include "qd/panel.h"

#include <algorithm>

namespace gui {

// size is a height for alTop and alBottom and a width for alLeft and alRight. Other alignments,
// such as alClient, ignore it.
QD_Panel* MakePanel(TWinControl* parent, TAlign align, int size, int tag, TPanelBevel outer)
{
    auto* panel = new QD_Panel(parent);
    panel->SetParent(parent);
    panel->SetBevelOuter(outer);
    panel->SetBevelInner(bvNone);
    panel->SetShowCaption(false);
    panel->SetTag(tag);
    panel->SetAlign(align);
    if (align == alTop || align == alBottom)
        panel->SetHeight(size);
    else if (align == alLeft || align == alRight)
        panel->SetWidth(size);
    return panel;
}

QD_Panel* MakeLine(TWinControl* parent, TAlign align)
{
    return MakePanel(parent, align, 2, 0, bvLowered);
}

OkCancelButtons MakeOkCancelButtons(TWinControl* panel, int panelWidth, int top)
{
    auto make = [panel, top](const wchar_t* caption, int left) {
        auto* button = new TButton(panel);
        button->SetParent(panel);
        button->SetCaption(caption);
        button->SetBounds(left, top, 80, 25);
        button->SetAnchors(TAnchors{akTop, akRight});
        return button;
    };
    OkCancelButtons buttons;
    // For a panel 445 wide, Cancel starts at 360 and OK at 274: OK ends at 354, 6 pixels before
    // Cancel, which ends at 440.
    buttons.cancel = make(L"text.Cancel", panelWidth - 5 - 80);
    buttons.cancel->SetCancel(true);
    buttons.cancel->SetModalResult(mrCancel);
    buttons.ok = make(L"text.OK", panelWidth - 5 - 80 - 6 - 80);
    // OK gets no modal result here; the caller sets one, so it can also handle the click itself.
    buttons.ok->SetDefault(true);
    return buttons;
}

TAction* MakeAction(TCustomActionList* list, const std::wstring& caption, int image, TShortCut shortcut,
                    TNotifyEvent handler)
{
    // Owned by the list's owner, usually the form, and not by the list itself.
    auto* action = new TAction(list->Owner());
    action->SetActionList(list);
    action->SetCaption(caption);
    action->SetHint(caption);
    action->SetImageIndex(image);
    action->SetShortCut(shortcut);
    action->OnExecute = std::move(handler);
    return action;
}

void BindActionButton(QD_custom_button* button, TCustomAction* action)
{
    auto apply = [button](TCustomAction* a) {
        button->SetEnabled(a->Enabled());
        button->SetDown(a->Checked());
        button->SetHint(a->Hint());
        button->setImageIndex(a->ImageIndex());
    };
    // The earlier callback is kept and called first, so several buttons can follow one action.
    auto previous = action->on_changed;
    action->on_changed = [apply, previous](TCustomAction* a) {
        if (previous)
            previous(a);
        apply(a);
    };
    // The callback runs only on later changes, so the present state is applied once by hand.
    apply(action);
    button->SetShowHint(true);
    // Button and action hold bare pointers to each other; neither may be freed while the other can
    // still fire.
    button->OnClick = [action](TObject*) { action->Execute(); };
}

void MakeToggleButton(QD_custom_button* button, TCustomAction* action)
{
    // A speed button stays down only inside a group; siblings of one group
    // release each other, so the toggle takes a number none of them has.
    int group = 0;
    if (TWinControl* parent = button->Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i)); other && other != button)
                group = std::max(group, other->GroupIndex());
    // Siblings with groups 0 and 2 give 3; without grouped siblings the result is 1, since 0 means
    // no group.
    button->SetGroupIndex(group + 1);
    button->SetAllowAllUp(true);
    button->SetDown(action->Checked());
}

QD_custom_button* MakeActionButton(TWinControl* parent, TCustomAction* action, TCustomImageList* images, TAlign align)
{
    auto* button = new QD_custom_button(parent);
    button->SetParent(parent);
    button->SetFlat(true);
    button->setImageList(images);
    // Aligned controls line up by position: each new one goes after the others.
    int after = 0;
    for (int i = 0; i < parent->ControlCount(); ++i)
        after = std::max(after, parent->Controls(i)->Left() + parent->Controls(i)->Width());
    button->SetBounds(align == alRight ? 0 : after + 1, 0, 26, 26);
    button->SetAlign(align);
    // A null action leaves the button unbound, and the caller sets its picture, hint and click.
    if (action)
        BindActionButton(button, action);
    return button;
}

void FitControlToText(TControl* control)
{
    if (!control)
        return;
    // The control's own device context: a screen's resolution may differ
    // from a bitmap's, and the caption is drawn on the screen.
    TControlCanvas canvas(control);
    canvas.SetFont(*control->Font());
    const TSize text = canvas.TextExtent(control->Caption());
    // Uses the height before the next line changes it. A text of 60 x 13 in a control 22 high
    // gives a width of 112 and a height of 15.
    control->SetWidth(text.cx + control->Height() + 30);
    control->SetHeight(text.cy + 2);
}

} // namespace gui
