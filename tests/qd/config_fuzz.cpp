// libFuzzer target of the settings load: any bytes, parsed as the settings
// file and read into a component, never raise out of the load nor crash.
#include "qd/config.h"
#include "qd/config_window.h"
#include "qd/xml_tree.h"

#include "platform/vcl/published.h"

#include <cstddef>
#include <cstdint>

namespace {

// A component with a property of seven kinds, so that a fuzzed element can reach the conversion of
// each of them. It is filled in memory by read, straight from a parsed tree.
class FuzzConfig : public QD_config {
public:
    FuzzConfig() : QD_config(L"") {}
    bool flag = true;
    int level = 8;
    std::string text;
    unsigned members = 0;
    double ratio = 0;
    TStringList lines;
    QD_windows_config windows;

    void read(Xml_Tree_Node* root) { read_xml(root); }
    TStringList* get_lines() const { return const_cast<TStringList*>(&lines); }
    QD_windows_config* get_windows() const { return const_cast<QD_windows_config*>(&windows); }

    const TClassInfo* ClassInfo() const override
    {
        // Built once, on the first call. The defaults repeat the member initialisers, 8 for level
        // and true for flag.
        static const TClassInfo info = TClassInfo::Of<FuzzConfig>("FuzzConfig", this->QD_config::ClassInfo(), [](auto& p) {
            p.Boolean("flag", &FuzzConfig::flag).Default(true);
            p.Integer("level", &FuzzConfig::level).Default(8);
            p.AnsiString("text", &FuzzConfig::text);
            p.Set("members", &FuzzConfig::members, {"a", "b", "c"});
            p.Float("ratio", &FuzzConfig::ratio);
            p.Strings("lines", &FuzzConfig::get_lines);
            p.Collection("windows", &FuzzConfig::get_windows);
        });
        return &info;
    }
};

const char* const kNames[] = {"Aktywny", "encoding", "Name", "Item", "Items", "Object", "Property", "Type", "version", "xml"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The count must equal the number of entries in kNames.
    Xml_Tree tree(kNames, 10);
    try {
        // The size goes along because libFuzzer's bytes have no closing zero.
        tree.parse(reinterpret_cast<const char*>(data), static_cast<int>(size), nullptr, 0);
    } catch (const Xml_Exception&) {
        // A refused text is a normal outcome. Only the parse stands inside the try, so an
        // exception out of read below ends the run as a finding.
        return 0;
    }
    FuzzConfig config;
    config.read(static_cast<Xml_Tree_Node*>(tree.first_root));
    return 0;
}
