// libFuzzer target of the host's model files: any bytes read as a model or
// raise ModelError, nothing else; a model that reads holds consistent links
// (every child and parent id is an object, every reference a listed one).
#include "tests/support/fuzz_check.h"
#include "platform/host/model.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

using lumora_test::fuzz_check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string json(reinterpret_cast<const char*>(data), size);
    try {
        const teskar::Model model = teskar::Model::Parse(json, "fuzz.ifc");
        volatile std::size_t texts = 0;
        for (const teskar::Object& object : model.Objects()) {
            fuzz_check(model.Find(object.id) == &object);
            fuzz_check(object.parent == 0 || model.Find(object.parent));
            for (std::uint64_t child : object.children)
                fuzz_check(model.Find(child) && model.Find(child)->parent == object.id);
            for (std::size_t reference : object.references)
                fuzz_check(reference < model.References().size());
            // The texts are read whole, so ASan sees any that is not terminated.
            for (const teskar::PropertySet& set : object.propertySets)
                for (const teskar::Property& property : set.properties)
                    texts = texts + std::wcslen(property.name) + (property.text ? std::wcslen(property.text) : 0);
        }
        for (const teskar::ClassificationRef& reference : model.References())
            fuzz_check(reference.system < model.Systems().size());
    } catch (const teskar::ModelError&) {
    }
    return 0;
}
