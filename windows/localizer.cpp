/*
 * Replaces texts inside list, ribbon and bar structures with the host's answers. Controls and
 * components enter through separate methods, but both send each text through LocalizeHostText with
 * the stored plugin id and write the answer back in place. Objects of other classes are left
 * untouched.
 */
#include "windows/localizer.h"

#include "platform/dx/bars.h"
#include "platform/dx/color_combo_box.h"
#include "platform/dx/page_control.h"
#include "platform/dx/ribbon.h"
#include "platform/vcl/stdctrls.h"
#include "windows/localize_text.h"

#include <typeinfo>

namespace vcl_qd {

namespace {

// The class tests compare exact classes: a derived control keeps its texts.
template <class T>
T* exactly(TObject* object)
{
    // The dereference gives the dynamic type and needs a non-null object; both public methods
    // return early on null.
    return typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
}

} // namespace

Localizer::Localizer(std::int32_t plugin) : pluginId(plugin) {}

void Localizer::LocalizeControl(TControl* control)
{
    if (!control)
        return;
    auto text = [this](const std::wstring& original) { return vcl::LocalizeHostText(pluginId, original); };
    if (auto* tabs = exactly<TcxTabControl>(control)) {
        // Each text is put back at its own index, so the number and order of tabs stay the same.
        for (int i = 0; i < tabs->Tabs()->Count(); ++i)
            tabs->Tabs()->Put(i, text(tabs->Tabs()->Strings(i)));
    } else if (auto* ribbon = exactly<TdxRibbon>(control)) {
        // Unlike hints, these captions are sent even when empty.
        for (int i = 0; i < ribbon->TabCount(); ++i)
            ribbon->Tabs(i)->SetCaption(text(ribbon->Tabs(i)->Caption()));
        for (int i = 0; i < ribbon->ContextCount(); ++i)
            ribbon->Contexts(i)->SetCaption(text(ribbon->Contexts(i)->Caption()));
        ribbon->ApplicationButton()->SetText(text(ribbon->ApplicationButton()->Text()));
        ribbon->Invalidate();
    } else if (auto* colors = exactly<TcxColorComboBox>(control)) {
        // Only the hint is translated here; the colour entries keep their names.
        if (!colors->Hint().empty())
            colors->SetHint(text(colors->Hint()));
    } else if (auto* combo = exactly<TComboBox>(control)) {
        for (int i = 0; i < combo->Items()->Count(); ++i)
            combo->Items()->Put(i, text(combo->Items()->Strings(i)));
    }
}

void Localizer::LocalizeComponent(TComponent* component)
{
    if (!component)
        return;
    auto text = [this](const std::wstring& original) { return vcl::LocalizeHostText(pluginId, original); };
    const std::type_info& type = typeid(*component);
    // These five exact classes share TdxBarItem, so one cast serves them all. A class derived from
    // one of them does not match and keeps its texts.
    if (type == typeid(TdxBarLargeButton) || type == typeid(TdxBarButton) || type == typeid(TdxBarSubItem) ||
        type == typeid(TdxBarStatic) || type == typeid(TdxBarSeparator)) {
        auto* item = static_cast<TdxBarItem*>(component);
        // Empty captions and hints are skipped, so the host is never asked for an empty key.
        if (!item->Caption().empty())
            item->SetCaption(text(item->Caption()));
        if (!item->Hint().empty())
            item->SetHint(text(item->Hint()));
    } else if (auto* manager = exactly<TdxBarManager>(component)) {
        for (int i = 0; i < manager->BarCount(); ++i)
            manager->Bars(i)->SetCaption(text(manager->Bars(i)->Caption()));
    } else if (auto* repository = exactly<TdxBarScreenTipRepository>(component)) {
        repository->StandardFooter()->SetText(text(repository->StandardFooter()->Text()));
    } else if (auto* tip = exactly<TdxScreenTip>(component)) {
        // A screen tip's texts sit in bands 0 to 2.
        for (int band = 0; band < 3; ++band)
            tip->Band(band)->SetText(text(tip->Band(band)->Text()));
    }
}

} // namespace vcl_qd
