// libFuzzer target of the XML reader: any bytes parse or raise
// Xml_Exception, nothing else.
#include "qd/xml_tree.h"
#include <cstdint>
#include <cstddef>
static const char* const kNames[] = {"Aktywny", "encoding", "Name", "Item", "Items", "Object", "Property", "Type", "version", "xml"};
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Xml_Tree tree(kNames, 10);
    try {
        tree.parse(reinterpret_cast<const char*>(data), static_cast<int>(size), nullptr, 0);
    } catch (const Xml_Exception&) {
    }
    return 0;
}
