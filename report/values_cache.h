// The distinct values of report columns, kept while the model stays.
#pragma once

#include "model/object_values.h"

#include <map>
#include <memory>
#include <string>

namespace exporter {
class Column;
}
namespace predicate {
class Selector;
}

namespace cache {

// Values that do not depend on the selection are computed on the first
// request and kept until Clear; selection-dependent ones are recomputed into
// a scratch entry on every request (valid until the next request).
class Values {
public:
    objects::Values& Get(const exporter::Column& column, const predicate::Selector& selector);
    void Clear();

private:
    std::map<std::wstring, objects::Values> property_values;  // "" is the scratch entry
    std::map<std::wstring, objects::Values> classification_values;
    std::unique_ptr<objects::Values> material_names;
    std::map<int, objects::Values> layer_thicknesses;  // -1 is the scratch entry
    std::map<int, objects::Values> layer_materials;    // -1 is the scratch entry
};

}  // namespace cache
