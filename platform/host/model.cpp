/*
 * Turns a JSON model file into a Model and answers questions about the objects in it. Load reads
 * the bytes, Parse checks the nesting and then the syntax, and a ModelReader fills the model's
 * private lists. Objects and classification references lie in flat vectors, with ids and indexes
 * standing for the trees, and index_ maps an object's id to its slot. The references that objects
 * name are resolved last, when both lists are filled. Errors of the reader leave Parse as a
 * ModelError with the path in front.
 */
#include "platform/host/model.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/win/utf8.h"
#include "platform/win/locale.h"

namespace teskar {

using Json = nlohmann::ordered_json;

// Reads the JSON form of a model; every error names the place in the file.
class ModelReader {
public:
    explicit ModelReader(Model& model) : model_(model) {}

    void Read(const Json& root)
    {
        if (!root.is_object())
            Fail("the file", "is not a JSON object");
        // Replaces the path that Parse has set beforehand.
        if (auto source = root.find("source"); source != root.end())
            model_.sourcePath_ = win::FromUtf8(String(*source, "source"));
        if (auto systems = root.find("classifications"); systems != root.end())
            ReadSystems(*systems);
        auto objects = root.find("objects");
        if (objects == root.end() || !objects->is_array())
            Fail("objects", "is missing or not a list");
        for (std::size_t i = 0; i < objects->size(); ++i)
            ReadObject((*objects)[i], 0, "objects[" + std::to_string(i) + "]");
        // Waits until the objects are stored, because a Pending names its object by the slot in
        // objects_.
        for (const Pending& pending : pendingReferences_)
            ResolveReferences(pending);
    }

private:
    // The classification keys of one object, kept until the end of the read. The object is held as
    // an index, not a pointer, because objects_ still grows and may move its elements.
    struct Pending {
        std::size_t object;
        std::vector<std::string> keys;
        std::string where;
    };

    [[noreturn]] static void Fail(const std::string& where, const std::string& what)
    {
        throw ModelError(where + " " + what);
    }

    static std::string String(const Json& value, const std::string& where)
    {
        if (!value.is_string())
            Fail(where, "must be a text");
        return value.get<std::string>();
    }

    static double Number(const Json& value, const std::string& where)
    {
        if (!value.is_number())
            Fail(where, "must be a number");
        return value.get<double>();
    }

    // The JSON number may be written as a fraction as long as its value is whole: 3.0 passes, 3.5
    // and 2147483648 fail. The range test is negated so that a NaN fails as well.
    static std::int32_t WholeNumber(const Json& value, const std::string& where)
    {
        double number = Number(value, where);
        // Compared as doubles first: converting a value outside the range is undefined.
        if (!(number >= INT32_MIN && number <= INT32_MAX) || number != std::trunc(number))
            Fail(where, "must be a whole number from " + std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX));
        return static_cast<std::int32_t>(number);
    }

    const wchar_t* Wide(const Json& value, const std::string& where)
    {
        return model_.Texts().Wide(win::FromUtf8(String(value, where)));
    }

    // Narrow texts of the interface are in the 8-bit system code page.
    const char* Narrow(const Json& value, const std::string& where)
    {
        return model_.Texts().Narrow(WideToAnsi(win::FromUtf8(String(value, where))));
    }

    // A missing key gives an empty text rather than null. A key that is present with a JSON null
    // is an error, since String accepts texts alone.
    const wchar_t* OptionalWide(const Json& object, const char* key, const std::string& where)
    {
        auto found = object.find(key);
        return found == object.end() ? L"" : Wide(*found, where + "." + key);
    }

    void ReadSystems(const Json& systems)
    {
        if (!systems.is_array())
            Fail("classifications", "must be a list");
        for (std::size_t i = 0; i < systems.size(); ++i) {
            const Json& system = systems[i];
            std::string where = "classifications[" + std::to_string(i) + "]";
            if (!system.is_object() || !system.contains("name"))
                Fail(where, "needs a name");
            ClassificationSystem record;
            record.name = Wide(system["name"], where + ".name");
            record.edition = OptionalWide(system, "edition", where);
            // Stored before its references are read, as they carry the system's index, which is
            // the size less one.
            model_.systems_.push_back(record);
            if (auto refs = system.find("references"); refs != system.end())
                ReadReferences(*refs, model_.systems_.size() - 1, -1, where + ".references");
        }
    }

    // Flattens the tree depth first, parents before children; a parent of -1 marks a top
    // reference. In an empty model, a reference A with a child B gives A index 0 and parent -1, B
    // index 1 and parent 0.
    void ReadReferences(const Json& refs, std::size_t system, std::ptrdiff_t parent, const std::string& where)
    {
        if (!refs.is_array())
            Fail(where, "must be a list");
        for (std::size_t i = 0; i < refs.size(); ++i) {
            const Json& ref = refs[i];
            std::string here = where + "[" + std::to_string(i) + "]";
            if (!ref.is_object() || !ref.contains("identification"))
                Fail(here, "needs an identification");
            std::string key = String(ref["identification"], here + ".identification");
            // One index serves all the systems, so an identification must be unique across the
            // whole file, not just within its system. Objects name references by this key alone.
            if (referenceIndex_.count(key))
                Fail(here, "repeats the identification \"" + key + "\"");
            ClassificationRef record;
            record.identification = Wide(ref["identification"], here);
            record.name = OptionalWide(ref, "name", here);
            record.system = system;
            record.parent = parent;
            model_.references_.push_back(record);
            // The index is passed down instead of a pointer to the record, because the recursion
            // pushes to the same vector and may move it.
            auto index = static_cast<std::ptrdiff_t>(model_.references_.size() - 1);
            referenceIndex_[key] = static_cast<std::size_t>(index);
            if (auto children = ref.find("references"); children != ref.end())
                ReadReferences(*children, system, index, here + ".references");
        }
    }

    // Accepts a bare value or an object with "value", "unit" and "type". A bare 2.5 becomes a real
    // without a unit; {"value": 3, "unit": "m2"} becomes an integer with the number 3 and the unit
    // m2, its type taken from the JSON value.
    Property ReadValue(const std::string& name, const Json& json, const std::string& where)
    {
        Property property;
        property.name = model_.Texts().Wide(win::FromUtf8(name));
        const Json* value = &json;
        std::string type;
        if (json.is_object()) {
            auto found = json.find("value");
            // Null here means that the object has no "value" key, which is distinct from a value
            // that is a JSON null. The branches below must check it before they use it.
            value = found == json.end() ? nullptr : &*found;
            if (auto unit = json.find("unit"); unit != json.end() && !unit->is_null())
                property.unit = Narrow(*unit, where + ".unit");
            if (auto kind = json.find("type"); kind != json.end())
                type = String(*kind, where + ".type");
        }
        // Without a stated type, the JSON type decides. The integer test must come before
        // is_number(), which is true for integers too and would make them reals.
        if (type.empty()) {
            if (!value || value->is_null())
                type = "none";
            else if (value->is_boolean())
                type = "boolean";
            else if (value->is_number_integer())
                type = "integer";
            else if (value->is_number())
                type = "real";
            else if (value->is_string())
                type = "text";
            else
                Fail(where, "has a value that is neither text, number, yes/no nor null");
        }
        if (type == "none") {
            property.valueKind = viewer::ValueNone;
        } else if (type == "text") {
            property.valueKind = viewer::ValueText;
            // A stated type of "text" without a value gives an empty text, but with a JSON null it
            // fails in String.
            property.text = value ? Wide(*value, where + ".value") : L"";
        } else if (type == "boolean") {
            property.valueKind = viewer::ValueBoolean;
            if (!value || !(value->is_boolean() || value->is_number()))
                Fail(where, "needs a yes/no value");
            // True becomes 1.0 and false 0.0, so yes/no values share the number field with the
            // numeric kinds; a JSON number is taken as it is.
            property.number = value->is_boolean() ? (value->get<bool>() ? 1.0 : 0.0) : value->get<double>();
        } else if (type == "integer" || type == "real") {
            property.valueKind = type == "integer" ? viewer::ValueInteger : viewer::ValueReal;
            property.number = value ? Number(*value, where + ".value") : 0.0;
        } else {
            Fail(where + ".type", "must be text, real, integer, boolean or none");
        }
        return property;
    }

    void ReadProperties(Object& object, const Json& sets, const std::string& where)
    {
        if (!sets.is_object())
            Fail(where, "must map set names to properties");
        // ordered_json keeps the keys in file order, so sets and properties are stored in that
        // order. Searches that take the first match depend on it.
        for (const auto& [setName, properties] : sets.items()) {
            std::string here = where + "." + setName;
            if (!properties.is_object())
                Fail(here, "must map property names to values");
            PropertySet set;
            set.name = model_.Texts().Wide(win::FromUtf8(setName));
            for (const auto& [name, value] : properties.items())
                set.properties.push_back(ReadValue(name, value, here + "." + name));
            object.propertySets.push_back(std::move(set));
        }
    }

    // Reads three numbers from position at on without checks, so the list must have passed
    // NumberList first: indexing a const JSON array past its end is undefined.
    static viewer::Vector3d Point(const Json& list, std::size_t at)
    {
        return {list[at].get<double>(), list[at + 1].get<double>(), list[at + 2].get<double>()};
    }

    static bool NumberList(const Json& list, std::size_t size)
    {
        if (!list.is_array() || list.size() != size)
            return false;
        for (const Json& item : list)
            if (!item.is_number())
                return false;
        return true;
    }

    void ReadGeometry(Object& object, const Json& geometry, const std::string& where)
    {
        if (!geometry.is_object())
            Fail(where, "must be an object");
        if (auto boxes = geometry.find("boxes"); boxes != geometry.end()) {
            for (std::size_t i = 0; boxes->is_array() && i < boxes->size(); ++i) {
                const Json& box = (*boxes)[i];
                if (!NumberList(box, 6))
                    Fail(where + ".boxes[" + std::to_string(i) + "]", "needs six numbers");
                // The six numbers are two points, taken from positions 0 and 3.
                object.boxes.push_back({Point(box, 0), Point(box, 3)});
            }
        }
        if (auto triangles = geometry.find("triangles"); triangles != geometry.end()) {
            for (std::size_t i = 0; triangles->is_array() && i < triangles->size(); ++i) {
                const Json& triangle = (*triangles)[i];
                if (!NumberList(triangle, 9))
                    Fail(where + ".triangles[" + std::to_string(i) + "]", "needs nine numbers");
                object.triangles.push_back({Point(triangle, 0), Point(triangle, 3), Point(triangle, 6)});
            }
        }
    }

    // Gives a COLORREF, which holds red in the lowest byte, the reverse of the text's order.
    // "#FF8000" is first gathered as 0xFF8000, then split into red 255, green 128 and blue 0, and
    // packed as 0x0080FF.
    static std::uint32_t Color(const std::string& text, const std::string& where)
    {
        if (text.size() != 7 || text[0] != '#')
            Fail(where, "must be a colour #RRGGBB");
        std::uint32_t rgb = 0;
        for (std::size_t i = 1; i < 7; ++i) {
            char c = text[i];
            int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0)
                Fail(where, "must be a colour #RRGGBB");
            rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
        }
        return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
    }

    // Reads one object and then its children, so objects_ ends up depth first with parents before
    // their children. A parent of 0 marks a root. Nothing is undone on an error: the exception
    // leaves Parse, whose half-filled model is dropped.
    void ReadObject(const Json& json, std::uint64_t parent, const std::string& where)
    {
        if (!json.is_object())
            Fail(where, "must be an object");
        auto id = json.find("id");
        // The JSON library stores whole numbers without a sign as unsigned, so -5, 5.0 and "5" are
        // all refused here.
        if (id == json.end() || !id->is_number_unsigned())
            Fail(where, "needs an id, a whole number above 2");
        Object object;
        object.id = id->get<std::uint64_t>();
        // Zero has to stay free because it stands for "no parent".
        if (object.id == 0 || object.id == AllObjectsId || object.id == SelectionId)
            Fail(where, "has the reserved id " + std::to_string(object.id));
        if (model_.index_.count(object.id))
            Fail(where, "repeats the id " + std::to_string(object.id));
        object.parent = parent;
        std::string entity = "IfcBuildingElementProxy";
        if (auto found = json.find("entity"); found != json.end())
            entity = String(*found, where + ".entity");
        object.entity = model_.Texts().Narrow(WideToAnsi(win::FromUtf8(entity)));
        // The entity gives a default type, which an explicit "type" replaces.
        object.type = entity == "IfcProject" ? viewer::ObjectProject : 0;
        if (auto type = json.find("type"); type != json.end())
            object.type = WholeNumber(*type, where + ".type");
        object.name = OptionalWide(json, "name", where);
        object.description = OptionalWide(json, "description", where);
        object.guid = OptionalWide(json, "guid", where);
        // Needs guid to be set already, as an object without a "link" is linked by its guid.
        object.linkText = json.contains("link") ? Wide(json["link"], where + ".link") : object.guid;
        if (auto sets = json.find("properties"); sets != json.end())
            ReadProperties(object, *sets, where + ".properties");
        if (auto materials = json.find("materials"); materials != json.end()) {
            if (!materials->is_array())
                Fail(where + ".materials", "must be a list");
            for (std::size_t i = 0; i < materials->size(); ++i) {
                const Json& layer = (*materials)[i];
                std::string here = where + ".materials[" + std::to_string(i) + "]";
                if (!layer.is_object() || !layer.contains("name"))
                    Fail(here, "needs a name");
                MaterialLayer record;
                record.name = Wide(layer["name"], here + ".name");
                if (layer.contains("thickness"))
                    record.thickness = Number(layer["thickness"], here + ".thickness");
                object.materials.push_back(record);
            }
        }
        if (auto volume = json.find("volume"); volume != json.end())
            object.volume = Number(*volume, where + ".volume");
        if (auto geometry = json.find("geometry"); geometry != json.end())
            ReadGeometry(object, *geometry, where + ".geometry");
        if (auto color = json.find("color"); color != json.end())
            object.color = Color(String(*color, where + ".color"), where + ".color");
        if (auto refs = json.find("classification"); refs != json.end()) {
            if (!refs->is_array())
                Fail(where + ".classification", "must be a list of identifications");
            // The current size is the slot this object will get, as no other object is stored
            // before the push_back below: with four objects stored, it is 4. A push between the
            // two would attach the references to the wrong object.
            Pending pending{model_.objects_.size(), {}, where + ".classification"};
            for (const Json& key : *refs)
                pending.keys.push_back(String(key, pending.where));
            pendingReferences_.push_back(std::move(pending));
        }
        std::size_t at = model_.objects_.size();
        model_.index_[object.id] = at;
        // The parent is already in index_ and objects_, because an object is stored before its
        // children are read. That order is what makes this lookup valid.
        if (parent)
            model_.objects_[model_.index_[parent]].children.push_back(object.id);
        model_.objects_.push_back(std::move(object));
        if (auto children = json.find("children"); children != json.end()) {
            if (!children->is_array())
                Fail(where + ".children", "must be a list");
            // The local object has been moved from by now, so the id is read back from the stored
            // one. It is copied, since reading the children may reallocate objects_.
            std::uint64_t self = model_.objects_[at].id;
            for (std::size_t i = 0; i < children->size(); ++i)
                ReadObject((*children)[i], self, where + ".children[" + std::to_string(i) + "]");
        }
    }

    // Turns keys into indexes into references_, in the order the object lists them. An unknown key
    // fails the whole load.
    void ResolveReferences(const Pending& pending)
    {
        for (const std::string& key : pending.keys) {
            auto found = referenceIndex_.find(key);
            if (found == referenceIndex_.end())
                Fail(pending.where, "names the unknown reference \"" + key + "\"");
            model_.objects_[pending.object].references.push_back(found->second);
        }
    }

    Model& model_;
    std::unordered_map<std::string, std::size_t> referenceIndex_;
    std::vector<Pending> pendingReferences_;
};

namespace {

// Nesting of lists and objects a model file may have. The reader and the
// JSON library recurse per level; real models stay far below this.
constexpr int MaxNesting = 512;

// Finds where the text nests deeper than the bound, before the JSON library
// (whose copies recurse) sees it. Answers "line L, column C" or empty.
std::string TooDeep(const std::string& json)
{
    // A single pass that tracks just strings and brackets. Validity is left to the parser, so
    // unmatched or mixed brackets pass here. Columns count bytes from 1, so a letter of two bytes
    // in UTF-8 moves the column by two.
    int depth = 0;
    std::size_t line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : json) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Level 512 still passes; the bracket that opens level 513 is the place reported.
            if (++depth > MaxNesting)
                return "line " + std::to_string(line) + ", column " + std::to_string(column);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

} // namespace

Model Model::Load(const std::string& path)
{
    std::error_code error;
    // The overloads with an error code do not throw a filesystem error of their own. If a query
    // fails, or the path does not exist, control goes on to the open below, which reports it.
    if (std::filesystem::is_directory(path, error))
        throw ModelError(path + ": is a folder, not a model file");
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error))
        throw ModelError(path + ": is not a regular file");
    // Binary mode keeps the bytes as they are, without translating line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ModelError(path + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// The path serves for messages and as the source path until the file names its own; nothing is
// read from it here.
Model Model::Parse(const std::string& json, const std::string& path)
{
    Model model;
    model.sourcePath_ = win::FromUtf8(path);
    if (std::string place = TooDeep(json); !place.empty())
        throw ModelError(path + ": " + place + ": nested deeper than " + std::to_string(MaxNesting) + " levels");
    // With exceptions turned off, bad syntax comes back as a discarded value, which must be
    // checked before root is used.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded())
        throw ModelError(path + ": not valid JSON");
    // Both kinds of error come out as a ModelError that starts with the path, so a caller has one
    // type to catch. The JSON library's own exceptions come from accesses the reader does not
    // check itself.
    try {
        ModelReader(model).Read(root);
    } catch (const ModelError& error) {
        throw ModelError(path + ": " + error.what());
    } catch (const Json::exception& error) {
        throw ModelError(path + ": " + error.what());
    }
    return model;
}

// The ids come in storage order, each parent ahead of its children.
std::vector<std::uint64_t> Model::ObjectIds() const
{
    std::vector<std::uint64_t> ids;
    ids.reserve(objects_.size());
    for (const Object& object : objects_)
        ids.push_back(object.id);
    return ids;
}

// Roots are the objects with parent 0, found by a scan over the whole list, in file order.
std::vector<std::uint64_t> Model::RootIds() const
{
    std::vector<std::uint64_t> ids;
    for (const Object& object : objects_)
        if (object.parent == 0)
            ids.push_back(object.id);
    return ids;
}

// Null for an unknown id. The pointer leads into objects_ and holds until that vector is changed
// in size.
const Object* Model::Find(std::uint64_t id) const
{
    auto found = index_.find(id);
    return found == index_.end() ? nullptr : &objects_[found->second];
}

Object* Model::Find(std::uint64_t id)
{
    auto found = index_.find(id);
    return found == index_.end() ? nullptr : &objects_[found->second];
}

// Sets one property, adding the set or the property when it is missing. An unknown object id is
// ignored without an error.
void Model::SetProperty(std::uint64_t id, std::wstring_view set, const Property& property)
{
    Object* object = Find(id);
    if (!object)
        return;
    PropertySet* target = nullptr;
    // The scan does not stop at a match, so among sets of the same name the last one is used.
    for (PropertySet& candidate : object->propertySets)
        if (set == candidate.name)
            target = &candidate;
    if (!target) {
        // The pointer is taken after the push, which may move the sets to new memory.
        object->propertySets.push_back({texts_->Wide(set), {}});
        target = &object->propertySets.back();
    }
    // A property of the same name is replaced as a whole, with its kind and unit, and keeps its
    // place in the list; a new one goes to the end.
    for (Property& existing : target->properties) {
        if (std::wstring_view(existing.name) == property.name) {
            existing = property;
            return;
        }
    }
    target->properties.push_back(property);
}

} // namespace teskar
