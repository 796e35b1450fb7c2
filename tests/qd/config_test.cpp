/*
 * Checks that a settings component survives the trip to XML and back, and that a bad file costs no
 * more than the values it held. SmallConfig declares its properties through ClassInfo; the tests
 * either write it to a buffer and compare the bytes, or let it load a prepared file and look at
 * the members. Objects from make load the fixture's file when created and save to it when deleted,
 * so the end of a scope or a reset is a step of the test. The loads counter tells whether a load
 * was attempted, and the copies ending in .bad show what became of a damaged file.
 */
#include "qd/config.h"
#include "qd/config_window.h"

#include "platform/vcl/published.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "qd/buffers.h"
#include "qd/xml_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// The order matters: ClassInfo lists the names in the same order, and bit n of shades stands for
// the value n, so 0b101 is shLight and shGrey.
enum TShade { shLight, shDark, shGrey };

// A small settings component with one property of each kind the store
// meets.
class SmallConfig : public QD_config {
public:
    explicit SmallConfig(const std::wstring& file) : QD_config(file) {}

    bool flag = true;
    bool extra = false;
    int level = 8;
    int count = 0;
    std::string title;
    TShade shade = shGrey;
    unsigned shades = 0;
    double ratio = 0;
    Currency money;
    TStringList colors;
    QD_windows_config windows;
    // Counts the after_load calls: it stays 0 when there is no file and becomes 1 after a load,
    // even of a damaged file.
    int loads = 0;

    // Reads an element as a load would.
    void read(Xml_Tree_Node* root) { read_xml(root); }

    // The getter is const but the load has to fill the list in place, hence the cast. The
    // component keeps ownership.
    TStringList* get_colors() const { return const_cast<TStringList*>(&colors); }
    QD_windows_config* get_windows() const { return const_cast<QD_windows_config*>(&windows); }

    const TClassInfo* ClassInfo() const override
    {
        // A value equal to its default is not written, so each default must match the member's
        // initialiser. With level at 8 the file has no such entry, and the next object gets its 8
        // from the initialiser; were the two to differ, a saved value would come back changed.
        static const TClassInfo info = TClassInfo::Of<SmallConfig>("SmallConfig", this->QD_config::ClassInfo(), [](auto& p) {
            p.Boolean("flag", &SmallConfig::flag).Default(true);
            p.Boolean("extra", &SmallConfig::extra).Default(false);
            p.Integer("level", &SmallConfig::level).Default(8);
            p.Integer("count", &SmallConfig::count).Default(0);
            p.AnsiString("title", &SmallConfig::title);
            p.Enumeration("shade", &SmallConfig::shade, {"shLight", "shDark", "shGrey"}).Default(shGrey);
            p.Set("shades", &SmallConfig::shades, {"shLight", "shDark", "shGrey"}).Default(0);
            p.Float("ratio", &SmallConfig::ratio);
            p.Currency("money", &SmallConfig::money);
            p.Strings("colors", &SmallConfig::get_colors);
            p.Collection("windows", &SmallConfig::get_windows);
        });
        return &info;
    }

protected:
    void after_load() override { ++loads; }
};

std::string read_file(const fs::path& path)
{
    // Binary mode, as the tests compare exact bytes. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes)
{
    // Replaces earlier content but makes no folders, so a test has to create the parent path
    // first.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string xml_of(QD_config& config)
{
    QdBuff buffer;
    config.save_to_buffer(buffer);
    // Takes the length from the buffer and does not look for a closing zero.
    return std::string(buffer.data, static_cast<std::size_t>(buffer.length));
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on at the same time out of each other's folder.
        // What an earlier run with the same id left is removed, so each test starts without a
        // settings file.
        folder = fs::temp_directory_path() / ("qd_config_test_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        // Two folders deep and not created here, so that a first save has to make the parents
        // itself.
        file = folder / "Quendal" / "lumora" / "settings.xml";
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        // One test switches to the Polish locale; without this the tests after it would run with a
        // decimal comma.
        SetUserLocale("en_US");
    }
    // The caller owns the object. Letting the pointer go saves the settings to the file, so
    // anything to be checked in the old file must be read before that.
    std::unique_ptr<SmallConfig> make() { return std::unique_ptr<SmallConfig>(NewObject<SmallConfig>(file.wstring())); }

    fs::path folder;
    fs::path file;
};

// The two spaces before encoding belong to the expected bytes.
const std::string kDeclaration = "<?xml version=\"1.0\"  encoding=\"none\"?>\n";

TEST_F(ConfigTest, ExactBytesOfASmallComponent)
{
    SmallConfig config(L"");
    // With everything at its default only the bare root element is written, without even a Name.
    EXPECT_EQ(xml_of(config), kDeclaration + "\n<Object>\n</Object>");

    config.SetName(L"cfg");
    config.flag = false;
    config.count = 200;
    // The "<" has to come out escaped, while the byte B9, which is not valid UTF-8 here, has to
    // pass unchanged.
    config.title = "a<b \xB9";
    config.colors.Add(L"ColorA=FFFFFF");
    auto* w = static_cast<QD_window_config*>(config.windows.Add());
    w->Id = "form";
    w->Left = 10;
    w->Top = -20;
    w->Width = 300;
    w->Height = 200;
    w->WindowState = QD_WS_MAXIMIZED;
    // Entries follow the order of declaration in ClassInfo. The type number of an integer depends
    // on its value: 10 and -20 get 2, while 200 and 300 get 3. Members left alone are missing,
    // among them ratio, money and the item's Data, which was not set.
    EXPECT_EQ(xml_of(config), kDeclaration +
                                  "\n"
                                  "<Object Name=\"cfg\">\n"
                                  "   <Property Name=\"flag\" Type=\"8\">0</Property>\n"
                                  "   <Property Name=\"count\" Type=\"3\">200</Property>\n"
                                  "   <Property Name=\"title\" Type=\"6\">a&lt;b \xB9</Property>\n"
                                  "   <Property Name=\"colors\" Type=\"1\">\n"
                                  "      <Property Type=\"6\">ColorA=FFFFFF</Property>\n"
                                  "   </Property>\n"
                                  "   <Property Name=\"windows\" Type=\"14\">\n"
                                  "      <Items>\n"
                                  "         <Item>\n"
                                  "            <Property Name=\"Id\" Type=\"6\">form</Property>\n"
                                  "            <Property Name=\"Left\" Type=\"2\">10</Property>\n"
                                  "            <Property Name=\"Top\" Type=\"2\">-20</Property>\n"
                                  "            <Property Name=\"Width\" Type=\"3\">300</Property>\n"
                                  "            <Property Name=\"Height\" Type=\"3\">200</Property>\n"
                                  "            <Property Name=\"WindowState\" Type=\"7\">wsMaximized</Property>\n"
                                  "         </Item>\n"
                                  "      </Items>\n"
                                  "   </Property>\n"
                                  "</Object>");
}

TEST_F(ConfigTest, ValuesByTypeAndBackWhateverTheLocale)
{
    // Polish writes a decimal comma, so a number formatted by the locale would show up as -2,5.
    // The file must keep the point, or it could not be read under another locale.
    SetUserLocale("pl_PL");
    SmallConfig config(L"");
    config.flag = true;
    config.extra = true;
    config.level = 1 << 20;
    // Bits 0 and 2, written below as the names shLight and shGrey.
    config.shades = 0b101;
    config.ratio = -2.5;
    config.money = Currency::FromDouble(12.5);
    // Text outside ASCII is stored as UTF-8 under type 18, where the plain ASCII line of the test
    // above had type 6.
    config.colors.Add(L"zażółć");
    std::string xml = xml_of(config);
    EXPECT_NE(xml.find("<Property Name=\"extra\" Type=\"9\">1</Property>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Property Name=\"level\" Type=\"4\">1048576</Property>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Property Name=\"shades\" Type=\"11\">shLight, shGrey</Property>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Property Name=\"ratio\" Type=\"5\">-2.5</Property>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Property Name=\"money\" Type=\"16\">12.5</Property>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Property Type=\"18\">za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87</Property>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("flag"), std::string::npos);  // true is the default
    EXPECT_EQ(FormatSettings.DecimalSeparator, L',');  // restored after writing

    fs::create_directories(file.parent_path());
    write_file(file, xml);
    // The load also runs under the Polish locale, so reading has to accept the point as well.
    auto loaded = make();
    EXPECT_TRUE(loaded->extra);
    EXPECT_EQ(loaded->level, 1 << 20);
    EXPECT_EQ(loaded->shades, 0b101u);
    EXPECT_EQ(loaded->ratio, -2.5);
    // Currency counts ten-thousandths: 12.5 * 10000 = 125000.
    EXPECT_EQ(loaded->money.raw, 125000);
    ASSERT_EQ(loaded->colors.Count(), 1);
    EXPECT_EQ(loaded->colors.Get(0), L"zażółć");
}

TEST_F(ConfigTest, MissingFileKeepsDefaultsAndSkipsAfterLoad)
{
    auto config = make();
    EXPECT_EQ(config->level, 8);
    EXPECT_TRUE(config->flag);
    EXPECT_EQ(config->loads, 0);
    // Checked while the object still lives, since its deletion would write the file.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ConfigTest, SaveOnDeleteAndLoadOnConstruction)
{
    {
        // The block ends the object's life, and that deletion is the only save in this test.
        auto config = make();
        config->flag = false;
        config->level = 3;
        config->title = "t\xB9";
        config->shade = shDark;
        auto* w = static_cast<QD_window_config*>(config->windows.Add());
        w->Id = "TformExport";
        w->Left = 5;
        w->Data = "data";
        config->colors.Add(L"ColorB=00FF00");
    }
    // The folder was made with its parents, and no temporary file is left.
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    auto config = make();
    EXPECT_EQ(config->loads, 1);
    EXPECT_FALSE(config->flag);
    EXPECT_EQ(config->level, 3);
    EXPECT_EQ(config->title, "t\xB9");
    EXPECT_EQ(config->shade, shDark);
    ASSERT_EQ(config->windows.Count(), 1);
    EXPECT_EQ(config->windows.item(0)->Id, "TformExport");
    EXPECT_EQ(config->windows.item(0)->Left, 5);
    // Top was not set before the save, so it comes back as the unset mark and not as 0.
    EXPECT_EQ(config->windows.item(0)->Top, QD_UNSET);
    EXPECT_EQ(config->windows.item(0)->Data, "data");
    EXPECT_EQ(config->colors.Text(), L"ColorB=00FF00\r\n");
    // This object has loaded but not saved yet, so the flag starts out true.
    EXPECT_TRUE(config->last_save_succeeded());
}

TEST_F(ConfigTest, AFileWithOnePropertyLoadsItOverTheDefaults)
{
    fs::create_directories(file.parent_path());
    // Only shade is in the file; the other members must keep what their initialisers gave them.
    write_file(file, kDeclaration + "\n<Object>\n   <Property Name=\"shade\" Type=\"7\">shLight</Property>\n</Object>");
    auto config = make();
    EXPECT_EQ(config->shade, shLight);
    EXPECT_EQ(config->level, 8);
    EXPECT_TRUE(config->flag);
    EXPECT_EQ(config->windows.Count(), 0);
}

TEST_F(ConfigTest, BadEntriesAreSkippedAndTheRestLoads)
{
    fs::create_directories(file.parent_path());
    // Each entry fails in its own way: an unknown name, text for an integer, a type that does not
    // fit, an unknown type, no type at all, another element name, a nested object, an unknown
    // enumeration name. Good entries stand between and after them, so a load that stopped at the
    // first bad one would be noticed. The upper-case PROPERTY has to be accepted.
    write_file(file, kDeclaration +
                         "<Object Name=\"x\">"
                         "<Property Name=\"nosuch\" Type=\"4\">1</Property>"
                         "<Property Name=\"level\" Type=\"6\">text</Property>"
                         "<Property Name=\"count\" Type=\"10\">AAAA</Property>"
                         "<Property Name=\"count\" Type=\"99\">5</Property>"
                         "<Property Name=\"count\">7</Property>"
                         "<Other Name=\"title\" Type=\"6\">no</Other>"
                         "<Object Name=\"child\"><Property Name=\"a\" Type=\"2\">1</Property></Object>"
                         "<Property Name=\"shade\" Type=\"7\">shPurple</Property>"
                         "<Property Name=\"flag\" Type=\"9\">0</Property>"
                         "<PROPERTY Name=\"title\" Type=\"6\">kept</PROPERTY>"
                         "<Property Name=\"shades\" Type=\"11\">shDark , , shGrey</Property>"
                         "<Property Name=\"windows\" Type=\"14\"><Items><Item>0"
                         "<Property Name=\"Id\" Type=\"6\">a</Property><Property Name=\"Bad\" Type=\"2\">1</Property>"
                         "</Item><Other/><Item><Property Name=\"Id\" Type=\"6\">b</Property></Item></Items></Property>"
                         "</Object>");
    auto config = make();
    EXPECT_EQ(config->Name(), L"x");
    EXPECT_EQ(config->level, 8);
    // None of the three count entries may get through, not even the one whose text is a plain 7
    // but which has no type.
    EXPECT_EQ(config->count, 0);
    EXPECT_EQ(config->shade, shGrey);
    EXPECT_TRUE(config->flag);  // type 9 is true whatever the text says
    EXPECT_EQ(config->title, "kept");
    // Blanks around the names and the empty part between the commas are ignored, leaving shDark
    // (bit 1) and shGrey (bit 2): 2 + 4 = 6.
    EXPECT_EQ(config->shades, 0b110u);
    // The stray text, the Bad property and the Other element neither add an item nor drop one.
    ASSERT_EQ(config->windows.Count(), 2);
    EXPECT_EQ(config->windows.item(0)->Id, "a");
    EXPECT_EQ(config->windows.item(1)->Id, "b");
    EXPECT_EQ(config->loads, 1);
}

TEST_F(ConfigTest, DamagedFilesGiveDefaultsAndAreKept)
{
    std::string good;
    {
        SmallConfig source(L"");
        source.level = 3;
        source.title = "abc";
        static_cast<QD_window_config*>(source.windows.Add())->Id = "w";
        good = xml_of(source);
    }
    fs::create_directories(file.parent_path());
    // Every cut of the file short of its last ">" is damaged; a sample of
    // them, and the last ones, keeps the file work short.
    for (std::size_t cut = 0; cut < good.size(); cut += cut + 8 < good.size() ? 7 : 1) {
        std::string damaged = good.substr(0, cut);
        write_file(file, damaged);
        std::unique_ptr<SmallConfig> config;
        ASSERT_NO_THROW(config = make()) << "cut at " << cut;
        EXPECT_EQ(config->level, 8) << "cut at " << cut;
        // The cut text may still hold a complete title entry; nothing of a damaged file may be
        // taken over, so there is no half-loaded state.
        EXPECT_EQ(config->title, "") << "cut at " << cut;
        // after_load runs for a damaged file too, unlike for a missing one.
        EXPECT_EQ(config->loads, 1) << "cut at " << cut;
        EXPECT_EQ(read_file(file.string() + ".bad"), damaged) << "cut at " << cut;
        // The damaged file stays until the next save.
        EXPECT_EQ(read_file(file), damaged);
        config->save(L"");  // what the deletion would do
        EXPECT_EQ(read_file(file), kDeclaration + "\n<Object>\n</Object>");
        // The deletion saves once more, which leaves the .bad copy alone. That copy has to go
        // before the next round, or the next one would be kept under a numbered name and the check
        // above would read the old bytes.
        config.reset();
        fs::remove(file.string() + ".bad");
    }
}

// Files that are not settings files, well-formed or not: the defaults hold,
// a copy is kept under a name no earlier copy has, and the next save writes
// the settings.
TEST_F(ConfigTest, AFileOfAnotherKindIsKeptAndNeverOverAnEarlierCopy)
{
    // The first two are well-formed but have the wrong root element. The second even holds a level
    // of 3 in the right form, which must not be read: level stays 8.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"an HTML page", "<html><body><p level=\"3\">Not settings</p></body></html>"},
        {"another root element", kDeclaration + "<Settings>\n<Property Name=\"level\" Type=\"2\">3</Property>\n</Settings>"},
        {"empty", ""},
        {"blanks only", "  \n\n"},
        {"a declaration alone", kDeclaration},
        {"cut short", kDeclaration + "<Object>\n<Property Name=\"level\" Type=\"2\">3</Prop"},
    };
    fs::create_directories(file.parent_path());
    for (const auto& c : cases) {
        write_file(file, c.bytes);
        // Two copies from earlier runs are already there.
        write_file(file.string() + ".bad", "first");
        // With .bad and .2.bad taken, the next free name is .3.bad. Both earlier copies have
        // different content, so an overwrite of either would show.
        write_file(file.string() + ".2.bad", "second");
        std::unique_ptr<SmallConfig> config;
        ASSERT_NO_THROW(config = make()) << c.name;
        EXPECT_EQ(config->level, 8) << c.name;
        EXPECT_TRUE(config->file_damaged()) << c.name;
        EXPECT_FALSE(config->file_unreadable()) << c.name;
        EXPECT_EQ(config->bad_copy(), file.wstring() + L".3.bad") << c.name;
        EXPECT_EQ(read_file(file.string() + ".3.bad"), c.bytes) << c.name;
        EXPECT_EQ(read_file(file.string() + ".bad"), "first") << c.name;
        EXPECT_EQ(read_file(file.string() + ".2.bad"), "second") << c.name;
        // The deletion saves, so the file can only be compared after it.
        config.reset();
        EXPECT_EQ(read_file(file), kDeclaration + "\n<Object>\n</Object>") << c.name << ": the save writes the settings";
        // All three copies go, or .3.bad would be taken in the next case and the expected name
        // would no longer hold.
        for (const char* copy : {".bad", ".2.bad", ".3.bad"})
            fs::remove(file.string() + copy);
    }
    // A good file is no damage.
    auto config = make();
    // The file read here is the one saved at the end of the last case.
    EXPECT_FALSE(config->file_damaged());
    EXPECT_TRUE(config->bad_copy().empty());
}

TEST_F(ConfigTest, FuzzedSettingsNeverEscapeTheLoad)
{
    std::string good;
    {
        SmallConfig source(L"");
        // The values differ from the defaults so that their entries are written and the edits have
        // something to hit.
        source.flag = false;
        source.extra = true;
        source.count = 70000;
        source.title = "t";
        source.shades = 3;
        source.ratio = 0.5;
        source.money = Currency::FromDouble(1.25);
        source.colors.Add(L"x");
        source.colors.Add(L"ż");
        static_cast<QD_window_config*>(source.windows.Add())->Id = "w";
        good = xml_of(source);
    }
    const char* const names[] = {"Aktywny", "encoding", "Name", "Item", "Items", "Object", "Property", "Type", "version", "xml"};
    const char alphabet[] = "<>/=\"' \n0123456789,-Type14Property";
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(99);
    for (int round = 0; round < 1500; ++round) {
        std::string text = good;
        // One to three edits a round, each replacing a byte or erasing up to 8. At most 24 bytes
        // go, fewer than the declaration alone has, so the text cannot become empty and the modulo
        // below cannot divide by zero.
        for (int k = 1 + static_cast<int>(random() % 3); k > 0; --k) {
            std::size_t at = random() % text.size();
            if (random() % 2)
                text[at] = alphabet[random() % (sizeof alphabet - 1)];
            else
                text.erase(at, 1 + random() % 8);
        }
        Xml_Tree tree(names, 10);
        try {
            tree.parse(text.data(), static_cast<int>(text.size()), nullptr, 0);
        } catch (const Xml_Exception&) {
            // A text the parser refuses ends the round; only what still parses tests the reading
            // of properties.
            continue;
        }
        SmallConfig target(L"");
        ASSERT_NO_THROW(target.read(static_cast<Xml_Tree_Node*>(tree.first_root))) << text;
    }
}

TEST_F(ConfigTest, AFailedSaveClearsTheFlag)
{
    fs::create_directories(folder);
    // A plain file where the path needs a folder: the parent cannot be created, so the save must
    // fail.
    write_file(folder / "plain-file", "x");
    auto config = make();
    config->save((folder / "plain-file" / "settings.xml").wstring());
    EXPECT_FALSE(config->last_save_succeeded());
    // A later save that works sets it again.
    config->save(file.wstring());
    EXPECT_TRUE(config->last_save_succeeded());
    // An existing file that cannot be replaced keeps its content.
    fs::remove(file);
    // A folder now sits under the name of the settings file. The save cannot replace it, and must
    // report that and leave no temporary file behind.
    fs::create_directories(file);
    config->save(L"");
    EXPECT_FALSE(config->last_save_succeeded());
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

}  // namespace
