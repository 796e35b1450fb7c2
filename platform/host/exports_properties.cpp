// Host functions: property sets and material layers of objects.
#include "platform/host/exports_common.h"

using namespace teskar;
using teskar::exports::Enter;
using teskar::exports::ListAnswer;

namespace teskar::exported {

namespace {

// The object's flat property list: a set record, then its properties.
std::vector<viewer::PropertySetData> PropertyRecords(const Object& object)
{
    // A property belongs to the nearest set record before it, so the order must be kept. Two sets
    // with 2 and 3 properties give 1 + 2 + 1 + 3 = 7 records, and a set without properties still
    // gives its head.
    std::vector<viewer::PropertySetData> records;
    for (const PropertySet& set : object.propertySets) {
        viewer::PropertySetData head;
        head.kind = viewer::RecordPropertySet;
        head.name = set.name;
        records.push_back(head);
        for (const Property& property : set.properties) {
            viewer::PropertySetData record;
            record.kind = viewer::RecordProperty;
            record.name = property.name;
            record.valueKind = property.valueKind;
            // The text is null for every other kind, so a reader must look at valueKind first. The
            // number is copied whatever the kind is.
            record.text = property.valueKind == viewer::ValueText ? property.text : nullptr;
            record.number = property.number;
            record.unit = property.unit;
            records.push_back(record);
        }
    }
    return records;
}

// Puts the value into the log by its kind. A kind that is neither text nor number is logged by its
// code, such as "kind 7", although add_or_change_object_property then stores nothing.
std::string ValueArg(const viewer::PropertyValue* value)
{
    if (!value)
        return "null";
    if (value->kind == viewer::PropertyValueText)
        return Arg(value->text);
    if (value->kind == viewer::PropertyValueNumber)
        return Arg(value->number);
    return "kind " + Arg(value->kind);
}

} // namespace

TESKAR_EXPORT std::int32_t get_object_properties(std::int32_t plugin, std::uint64_t object, std::int32_t flags,
                                                 viewer::PropertySetData* records, std::int32_t capacity)
{
    Host* host = Enter("get_object_properties", plugin, object, flags, records, capacity);
    // GetModel creates a model when there is none, hence the test of HasModel before it.
    const Object* found = host && host->HasModel() ? host->GetModel().Find(object) : nullptr;
    return found ? ListAnswer(PropertyRecords(*found), records, capacity) : 0;
}

// Logged as (plugin, object, set, property, value, unit).
TESKAR_EXPORT void add_or_change_object_property(std::int32_t plugin, const viewer::PropertyKey* key,
                                                 const viewer::PropertyValue* value)
{
    // Takes the current host directly, because the log entry is built from the fields behind the
    // two pointers and not from the pointers.
    Host* host = Host::Current();
    if (!host)
        return;
    // Logged before the arguments are checked, so a call that changes nothing still leaves its
    // entry, with "null" for a missing key or value.
    host->log.Add("add_or_change_object_property",
                  {Arg(plugin), key ? Arg(key->objectId) : "null", key ? Arg(key->setName) : "null",
                   key ? Arg(key->propertyName) : "null", ValueArg(value), value ? Arg(value->unit) : "null"});
    // The object must exist already; this call adds properties, not objects.
    if (!key || !value || !host->HasModel() || !host->GetModel().Find(key->objectId))
        return;
    Model& model = host->GetModel();
    Property property;
    // The key's name wins, then the name in the value; when both are missing the property gets an
    // empty name.
    const wchar_t* name = key->propertyName ? key->propertyName : value->name;
    property.name = model.Texts().Wide(name ? name : L"");
    // The kinds a plugin passes are constants of their own and are translated into the stored
    // kinds, which get_object_properties reports later.
    if (value->kind == viewer::PropertyValueText) {
        property.valueKind = viewer::ValueText;
        property.text = model.Texts().Wide(value->text ? value->text : L"");
    } else if (value->kind == viewer::PropertyValueNumber) {
        property.valueKind = viewer::ValueReal;
        property.number = value->number;
    } else {
        // Leaves before SetProperty, so an unsupported kind does not alter the object.
        return;
    }
    // A missing unit stays null, whereas a missing text or name becomes empty.
    property.unit = value->unit ? model.Texts().Narrow(value->unit) : nullptr;
    // Without a set name the property goes to the set whose name is empty.
    model.SetProperty(key->objectId, key->setName ? key->setName : L"", property);
    // The window is optional, and it is told only after the model holds the new value.
    if (host->window)
        host->window->PropertiesWritten();
}

TESKAR_EXPORT std::int32_t get_object_materials3(std::int32_t plugin, std::uint64_t object, viewer::Material3* records,
                                                 std::int32_t capacity)
{
    Host* host = Enter("get_object_materials3", plugin, object, records, capacity);
    const Object* found = host && host->HasModel() ? host->GetModel().Find(object) : nullptr;
    if (!found)
        return 0;
    std::vector<viewer::Material3> layers;
    // Layers keep the order they have in the object. They are turned into the plugin's record type
    // first; fields not set here keep the record's defaults.
    for (const MaterialLayer& layer : found->materials) {
        viewer::Material3 record;
        record.name = layer.name;
        record.thickness = layer.thickness;
        layers.push_back(record);
    }
    return ListAnswer(layers, records, capacity);
}

TESKAR_CHECK_EXPORT(get_object_properties);
TESKAR_CHECK_EXPORT(add_or_change_object_property);
TESKAR_CHECK_EXPORT(get_object_materials3);

} // namespace teskar::exported
