// The model the host stand-in holds: a tree of objects with their
// information, property sets, material layers, classification references,
// volume and simple geometry, plus the classification systems of the model.
// Every text lives in the model's text store, so records that point at model
// texts stay valid while the model stays loaded.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/abi/teskar_api.h"
#include "platform/host/text_store.h"

namespace teskar {

// A model file that cannot be read; the text says where and why.
class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pseudo ids that the host hands out; model object ids never take them.
constexpr std::uint64_t AllObjectsId = 1;
constexpr std::uint64_t SelectionId = 2;

// One property value; texts point into the model's text store.
struct Property {
    const wchar_t* name = L"";
    std::int32_t valueKind = viewer::ValueNone;
    const wchar_t* text = nullptr;   // ValueText
    double number = 0.0;             // ValueReal, ValueInteger, ValueBoolean
    const char* unit = nullptr;      // null: no unit
};

struct PropertySet {
    const wchar_t* name = L"";
    std::vector<Property> properties;
};

struct MaterialLayer {
    const wchar_t* name = L"";
    double thickness = 0.0;
};

// An axis-aligned box of the simple geometry.
struct Box {
    viewer::Vector3d min;
    viewer::Vector3d max;
};

struct Triangle {
    viewer::Vector3d a;
    viewer::Vector3d b;
    viewer::Vector3d c;
};

struct Object {
    std::uint64_t id = 0;
    std::uint64_t parent = 0;        // 0 for a root
    std::vector<std::uint64_t> children;
    std::int32_t type = 0;           // viewer::ObjectProject for a project
    const char* entity = "";
    const wchar_t* name = L"";
    const wchar_t* description = L"";
    const wchar_t* guid = L"";
    const wchar_t* linkText = L"";
    std::vector<PropertySet> propertySets;
    std::vector<MaterialLayer> materials;
    std::vector<std::size_t> references; // indexes into Model::references
    double volume = 0.0;
    std::vector<Box> boxes;
    std::vector<Triangle> triangles;
    std::uint32_t color = 0;         // 0x00BBGGRR of its own colour; 0: none given

    bool HasGeometry() const { return !boxes.empty() || !triangles.empty(); }
};

struct ClassificationSystem {
    const wchar_t* name = L"";
    const wchar_t* edition = L"";
};

struct ClassificationRef {
    const wchar_t* identification = L"";
    const wchar_t* name = L"";
    std::size_t system = 0;          // index into Model::systems
    std::ptrdiff_t parent = -1;      // index into Model::references; -1: the system
};

class Model {
public:
    // Reads a model file (JSON); throws ModelError.
    static Model Load(const std::string& path);
    // Reads a model from JSON text; the path is what the host reports as the
    // loaded file unless the text names its own source file.
    static Model Parse(const std::string& json, const std::string& path);

    Model() = default;
    Model(Model&&) = default;
    Model& operator=(Model&&) = default;

    // The file the host reports as loaded (get_loaded_ifc_path).
    const std::wstring& SourcePath() const { return sourcePath_; }

    // Objects in file order (depth first).
    const std::vector<Object>& Objects() const { return objects_; }
    std::vector<std::uint64_t> ObjectIds() const;
    std::vector<std::uint64_t> RootIds() const;
    const Object* Find(std::uint64_t id) const;
    Object* Find(std::uint64_t id);

    const std::vector<ClassificationSystem>& Systems() const { return systems_; }
    const std::vector<ClassificationRef>& References() const { return references_; }

    // Creates or overwrites one property; a missing set is appended.
    void SetProperty(std::uint64_t id, std::wstring_view set, const Property& property);

    TextStore& Texts() { return *texts_; }

private:
    friend class ModelReader;
    std::unique_ptr<TextStore> texts_ = std::make_unique<TextStore>();
    std::wstring sourcePath_;
    std::vector<Object> objects_;
    std::map<std::uint64_t, std::size_t> index_;
    std::vector<ClassificationSystem> systems_;
    std::vector<ClassificationRef> references_;
};

} // namespace teskar
