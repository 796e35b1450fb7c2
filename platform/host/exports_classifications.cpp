// Host functions: classification systems and references. A handle is the
// address of the host's system or reference entry.
#include "platform/host/exports_common.h"

using namespace teskar;
using teskar::exports::Enter;
using teskar::exports::ListAnswer;

namespace teskar::exported {

namespace {

// Turns a plugin's handle back into an entry, or null unless it points exactly at the start of
// one. With three entries of 40 bytes at 1000, 1080 is the third, 1090 is refused as misaligned
// and 1120 as past the end. The comparison uses integers because ordering unrelated pointers is
// unspecified. Handles hold only while the vector keeps its storage, so reallocating it
// invalidates those given out.
template <class Entry>
const Entry* EntryOf(const std::vector<Entry>& entries, const void* handle)
{
    if (entries.empty() || !handle)
        return nullptr;
    auto first = reinterpret_cast<std::uintptr_t>(entries.data());
    auto at = reinterpret_cast<std::uintptr_t>(handle);
    if (at < first || at >= first + entries.size() * sizeof(Entry) || (at - first) % sizeof(Entry))
        return nullptr;
    return reinterpret_cast<const Entry*>(handle);
}

void* HandleOf(const void* entry)
{
    // Handles are plain void pointers in the interface; the const is dropped only to fit that
    // type, and the exports here just read through them.
    return const_cast<void*>(entry);
}

// The index must be valid, as it isn't checked here. A negative parent marks a top-level
// reference, whose Parent is then the handle of its system instead of another reference.
viewer::ClassificationReference ReferenceRecord(const Model& model, std::size_t index)
{
    const ClassificationRef& ref = model.References()[index];
    viewer::ClassificationReference record;
    record.Handle = HandleOf(&ref);
    record.Parent = ref.parent >= 0 ? HandleOf(&model.References()[static_cast<std::size_t>(ref.parent)])
                                    : HandleOf(&model.Systems()[ref.system]);
    record.Identification = ref.identification;
    record.Name = ref.name;
    return record;
}

viewer::Classification SystemRecord(const ClassificationSystem& system)
{
    viewer::Classification record;
    record.Name = system.name;
    record.Edition = system.edition;
    return record;
}

} // namespace

TESKAR_EXPORT std::int32_t get_classifications(std::int32_t plugin, viewer::Classification* records, std::int32_t capacity)
{
    Host* host = Enter("get_classifications", plugin, records, capacity);
    if (!host || !host->HasModel())
        return 0;
    std::vector<viewer::Classification> systems;
    for (const ClassificationSystem& system : host->GetModel().Systems())
        systems.push_back(SystemRecord(system));
    // With three systems, a null buffer answers 3, and a buffer with capacity 2 gets the first two
    // and answers 2.
    return ListAnswer(systems, records, capacity);
}

TESKAR_EXPORT std::int32_t get_classification_references(std::int32_t plugin, const wchar_t* classification,
                                                         viewer::ClassificationReference* records, std::int32_t capacity)
{
    Host* host = Enter("get_classification_references", plugin, classification, records, capacity);
    if (!host || !host->HasModel())
        return 0;
    const Model& model = host->GetModel();
    // A null name is read as empty text, since a string view can't be built from a null pointer.
    std::wstring_view name = classification ? classification : L"";
    std::vector<viewer::ClassificationReference> found;
    // A system is named by its name, or by "name - edition" as the plugin's
    // classification columns title it.
    auto names = [&](const auto& system) {
        const std::wstring own = system.name ? system.name : L"";
        const std::wstring edition = system.edition ? system.edition : L"";
        // A system "Codes" with edition "2015" answers to "Codes" and to "Codes - 2015". Systems
        // that share a name but not an edition all match the bare name, and their references come
        // back together.
        return name == own || (!edition.empty() && name == own + L" - " + edition);
    };
    // Walks all references, nested ones too, so the answer is a flat list in the model's order;
    // the tree is rebuilt from Parent.
    for (std::size_t i = 0; i < model.References().size(); ++i)
        if (names(model.Systems()[model.References()[i].system]))
            found.push_back(ReferenceRecord(model, i));
    return ListAnswer(found, records, capacity);
}

TESKAR_EXPORT std::int32_t get_object_classification_references(std::int32_t plugin, std::uint64_t object,
                                                                viewer::ClassificationReference* records,
                                                                std::int32_t capacity)
{
    Host* host = Enter("get_object_classification_references", plugin, object, records, capacity);
    // No host, no model and an unknown object all end in the same answer, 0, which is also that of
    // an object without references.
    const Object* found = host && host->HasModel() ? host->GetModel().Find(object) : nullptr;
    if (!found)
        return 0;
    std::vector<viewer::ClassificationReference> refs;
    // Keeps the order in which the object lists its references.
    for (std::size_t index : found->references)
        refs.push_back(ReferenceRecord(host->GetModel(), index));
    return ListAnswer(refs, records, capacity);
}

TESKAR_EXPORT std::uint8_t get_classification_data(std::int32_t plugin, void* handle, viewer::Classification* record)
{
    Host* host = Enter("get_classification_data", plugin, static_cast<const void*>(handle), record);
    if (!host || !host->HasModel() || !record)
        return 0;
    // Looks in the systems only, so a reference's handle is refused; the record is then left
    // untouched.
    const ClassificationSystem* system = EntryOf(host->GetModel().Systems(), handle);
    if (!system)
        return 0;
    *record = SystemRecord(*system);
    return 1;
}

TESKAR_EXPORT std::uint8_t get_classification_reference_data(std::int32_t plugin, void* handle,
                                                             viewer::ClassificationReference* record)
{
    Host* host = Enter("get_classification_reference_data", plugin, static_cast<const void*>(handle), record);
    if (!host || !host->HasModel() || !record)
        return 0;
    const Model& model = host->GetModel();
    // The entry's distance from the start of the vector gives back the index that ReferenceRecord
    // needs to find the parent.
    const ClassificationRef* ref = EntryOf(model.References(), handle);
    if (!ref)
        return 0;
    *record = ReferenceRecord(model, static_cast<std::size_t>(ref - model.References().data()));
    return 1;
}

// These checks run at compile time. C linkage carries no parameter types, so the linker wouldn't
// notice an export that differs from what plugins call.
TESKAR_CHECK_EXPORT(get_classifications);
TESKAR_CHECK_EXPORT(get_classification_references);
TESKAR_CHECK_EXPORT(get_object_classification_references);
TESKAR_CHECK_EXPORT(get_classification_data);
TESKAR_CHECK_EXPORT(get_classification_reference_data);

} // namespace teskar::exported
