// libFuzzer target of the rule and report XML forms: the first byte picks
// the form (selector rule, gradient, report definition), the rest is its
// XML. A load either succeeds, and the result saves again, or raises the
// form's exception.
#include "model/predicate_gradient.h"
#include "model/predicate_selector.h"
#include "platform/win/utf8.h"
#include "platform/xmldom/xmlintf.h"
#include "report/exporter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

template <typename Form>
void LoadAndSave(Form& form, const std::wstring& xml, const std::wstring& element)
{
    IXMLDocument document = LoadXMLData(xml);
    form.Load(document.DocumentElement());
    IXMLDocument saved = NewXMLDocument();
    form.Save(saved.AddChild(element));
    (void)saved.SaveToXML();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::wstring xml = win::FromUtf8(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    try {
        switch (data[0] % 3) {
        case 0: {
            predicate::Selector selector;
            LoadAndSave(selector, xml, selector.ElementName());
            break;
        }
        case 1: {
            predicate::Gradient gradient;
            LoadAndSave(gradient, xml, gradient.ElementName());
            break;
        }
        default: {
            exporter::Exporter report;
            LoadAndSave(report, xml, L"Exporter");
            break;
        }
        }
    } catch (const Exception&) {
    }
    return 0;
}
