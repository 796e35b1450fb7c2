/*
 * Checks an XML reader and writer by flattening parsed trees into plain text and comparing that
 * with hand-written expectations. Good input goes through parse_dump and bad input through
 * error_of; the remaining tests drive an Xml_Tree directly to look at ids, attributes and early
 * stops. The writer tests collect output in a buffer between xml_write_begin and xml_write_end,
 * and one feeds it back to the reader. The current encoding lives outside both the tree and the
 * buffer, so writer tests set it before they write, and tests that change it put it back to none
 * at their end.
 */
#include "qd/xml_tree.h"
#include "qd/xml_writer.h"

#include "qd/buffers.h"

#include <gtest/gtest.h>
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// An element's id is its index here, so Object is 0 and Item is 5. Tests use these numbers
// directly, and reordering the list breaks them.
const char* const kNames[] = {"Object", "Property", "Name", "Type", "Items", "Item", "encoding", "xml"};
// Must match the length of kNames: the tree gets a bare pointer and has nothing but this count to
// tell where the names end.
constexpr int kNameCount = 8;

// One line per node: indentation by depth, the name (or #id), attributes
// in order and the text in braces.
std::string dump(const Xml_Tree& tree)
{
    std::string out;
    // next() steps through the whole tree in document order, children included, so one flat loop
    // is enough and depth supplies the nesting.
    for (Smp_Node* n = tree.first_root; n; n = n->next()) {
        auto* node = static_cast<Xml_Tree_Node*>(n);
        out += std::string(node->depth * 2u, ' ');
        // Nodes without a name print their id instead, which is how a CDATA child appears as #-2.
        out += node->get_name() ? node->get_name() : "#" + std::to_string(node->get_id());
        for (int i = 0; i < node->attribute_count(); ++i)
            out += std::string(" ") + node->attribute_name(i) + "=" + node->attribute(i).value;
        // A null text prints no braces at all, so an element whose content was never read differs
        // from one with text.
        if (node->get_text())
            out += std::string(" {") + node->get_text() + "}";
        out += "\n";
    }
    return out;
}

std::string parse_dump(const std::string& text)
{
    // Each call gets a fresh tree, so no nodes of an earlier document can show up in the dump.
    Xml_Tree tree(kNames, kNameCount);
    tree.parse(text.data(), static_cast<int>(text.size()), nullptr, 0);
    return dump(tree);
}

// Returns the message of the Xml_Exception, or a fixed text that no expected message equals, so an
// input that parses by mistake fails the comparison instead of passing unnoticed.
std::string error_of(const std::string& text)
{
    Xml_Tree tree(kNames, kNameCount);
    try {
        tree.parse(text.data(), static_cast<int>(text.size()), nullptr, 0);
    } catch (const Xml_Exception& e) {
        return e.message();
    }
    return "(no error)";
}

// Each row is parsed on its own and its whole dump compared, so a surplus node or a lost attribute
// fails as much as a wrong text does.
TEST(XmlReader, DocumentsAsTrees)
{
    struct Row {
        const char* name;
        std::string text;
        // A line feed in the input is expected as CR LF and a carriage return vanishes:
        // "\r\nx\r\n" loses its leading blanks and ends as x, CR, LF.
        std::string tree;
    } rows[] = {
        {"declaration leaves no node", "<?xml version=\"1.0\"  encoding=\"none\"?>\n<Object Name=\"a\"/>",
         "Object Name=a\n"},
        {"two quoting styles", "<e a='1' b=\"2\"/>", "e a=1 b=2\n"},
        {"entities", "<t>x&lt;y&#65;</t>", "t {x<yA}\n"},
        {"entity names ignore case", "<t>&AMP;&Quot;&apos;&gt;&#0;</t>", "t {&\"'>}\n"},
        {"entity in attribute", "<t v=\"a&amp;b\"/>", "t v=a&b\n"},
        {"close tag in other case", "<Item>x</ITEM>", "Item {x}\n"},
        {"CDATA child", "<a>t<![CDATA[<b>&amp;]]></a>", "a {t}\n  #-2 {<b>&amp;}\n"},
        {"leading blanks dropped, trailing kept", "<a>\n  text  </a>", "a {text  }\n"},
        {"content after a child is skipped", "<a>one<b/>two<c>x</c>three</a>", "a {one}\n  b\n  c {x}\n"},
        {"line breaks in text become CR LF", "<a>l1\nl2</a>", "a {l1\r\nl2}\n"},
        {"attribute over two lines, tab as blank", "<a v=\"x\ny\tz\"/>", "a v=x\r\ny z\n"},
        {"carriage returns never count", "<a>\r\nx\r\n</a>", "a {x\r\n}\n"},
        {"comment before the element", "<!-- note -->\n<a>x</a>", "a {x}\n"},
        {"doctype before the element", "<!DOCTYPE a>\n<a/>", "a\n"},
        {"anything before the first tag is ignored", "junk<a/>", "a\n"},
        {"a comment inside reuses its node for the next element", "<a><!-- c --><b>t</b></a>", "a\n  b {t}\n"},
        {"nested", "<Object><Property Name=\"p\" Type=\"3\">200</Property></Object>",
         "Object\n  Property Name=p Type=3 {200}\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(parse_dump(row.text), row.tree) << row.name;
}

// The column counts the characters already read on the line, the offending one included. In "<a/
// >" the blank at index 3 raises the error, so the message says 4; after a line feed the count
// starts again from 0.
TEST(XmlReader, ErrorTextsCarryZeroBasedLines)
{
    struct Row {
        std::string text;
        const char* message;
    } rows[] = {
        {"<a/ >", "Expected > for tag <a/> near line 0, column 4\n"},
        {"<a x=\"1\" / >", "Expected > for tag <a/> near line 0, column 11\n"},
        {"<a></b>", "Mismatched close tag near line 0, column 7\n"},
        {"<a>\n<b>\n</c>\n</a>", "Mismatched close tag near line 2, column 4\n"},
        {"<a x y=\"1\"/>", "Error in attribute processing near line 0, column 6\n"},
        {"<a\n x=1/>", "Error in attribute processing near line 1, column 4\n"},
        {"<a>&nbsp;</a>", "Unknown entity: nbsp; near line 0, column 9\n"},
        {"<a>text", "Missing end tag near line 0, column 7\n"},
        // The close tag after a comment closes the comment's unnamed node.
        {"<a><!-- c --></a>", "Mismatched close tag near line 0, column 17\n"},
        {"<a><b></b>\n", "Missing end tag near line 1, column 0\n"},
        {"", "Missing end tag near line 0, column 0\n"},
        {"no tag at all", "Missing end tag near line 0, column 13\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(error_of(row.text), row.message) << row.text;
}

// A mismatched close tag throws but does not empty the tree: c keeps its text "2" although "</d>"
// came where "</c>" was due.
TEST(XmlReader, WhatWasReadStaysAfterAnError)
{
    Xml_Tree tree(kNames, kNameCount);
    std::string text = "<a><b>1</b><c>2</d></a>";
    EXPECT_THROW(tree.parse(text.data(), static_cast<int>(text.size()), nullptr, 0), Xml_Exception);
    EXPECT_EQ(dump(tree), "a\n  b {1}\n  c {2}\n");
    // A parse left by an exception must not leave an update open on the tree.
    EXPECT_EQ(tree.update_counter, 0);
}

// Texts come out in Windows-1250 unless the declaration says none. The UTF-8 pair C4 85 is U+0105,
// which is B9 there. The unknown name is tried right after an ISO-8859-2 document, so it also
// shows that one document's encoding does not carry over to the next.
TEST(XmlReader, EncodingOfTheDeclarationGovernsTexts)
{
    // Without a declaration texts and attribute values are UTF-8.
    EXPECT_EQ(parse_dump("<a v=\"\xC4\x85\">\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87</a>"), "a v=\xB9 {\xBF\xF3\xB3\xE6}\n");
    // With encoding none the bytes stay as they are.
    EXPECT_EQ(parse_dump("<?xml version=\"1.0\" encoding=\"none\"?><a>\xC4\x85</a>"), "a {\xC4\x85}\n");
    // ISO-8859-2 a-ogonek (0xB1) becomes Windows-1250 0xB9.
    EXPECT_EQ(parse_dump("<?xml encoding=\"iso-8859-2\"?><a>\xB1</a>"), "a {\xB9}\n");
    // An unknown encoding name keeps the default.
    EXPECT_EQ(parse_dump("<?xml encoding=\"latin1\"?><a>\xC4\x85</a>"), "a {\xB9}\n");
    // Still readable although the trees are gone; the last parse fell back to UTF-8.
    EXPECT_EQ(xml_current_encoding(), XML_ENCODING_UTF_8);
}

// Lookups of dictionary names ignore case and give the index, or -1 when there is no match.
TEST(XmlReader, NameDictionaryAndAttributes)
{
    Xml_Tree tree(kNames, kNameCount);
    EXPECT_EQ(tree.find_name("property"), 1);
    EXPECT_EQ(tree.find_name("ITEMS"), 4);
    EXPECT_EQ(tree.find_name("Itemz"), -1);
    for (int id = 0; id < kNameCount; ++id)
        EXPECT_STREQ(tree.name_of(id), kNames[id]);
    // One past the last id answers null rather than reading beyond the list.
    EXPECT_EQ(tree.name_of(kNameCount), nullptr);

    // OBJECT and name are written in another case than in the dictionary, while Other and unknown
    // are missing from it and keep their own spelling.
    std::string text = "<OBJECT name=\"n\" Other=\"7\" Type=\"x12\"><unknown/></OBJECT>";
    tree.parse(text.data(), static_cast<int>(text.size()), nullptr, 0);
    auto* root = static_cast<Xml_Tree_Node*>(tree.first_root);
    EXPECT_EQ(root->get_id(), 0);
    EXPECT_STREQ(root->get_name(), "Object");  // the dictionary's spelling
    EXPECT_STREQ(root->get_attribute("Name"), "n");
    EXPECT_EQ(root->get_attribute("name"), nullptr);  // attributes compare case-sensitively
    EXPECT_EQ(root->get_int_attribute("Other", -1), 7);
    // The default is for a missing attribute only. "x12" is present but does not start with a
    // number, so it reads as 0 and not as -1.
    EXPECT_EQ(root->get_int_attribute("Type", -1), 0);
    EXPECT_EQ(root->get_int_attribute("Missing", -1), -1);
    auto* child = static_cast<Xml_Tree_Node*>(root->first_child);
    EXPECT_EQ(child->get_id(), XML_ID_UNKNOWN);
    EXPECT_STREQ(child->get_name(), "unknown");
    EXPECT_EQ(child->dump(), 6);
}

// Parsing ends as soon as an element with a stop id is opened: the first Item is in the tree, but
// its text "1" and the second Item are not. The unread close tags raise no error.
TEST(XmlReader, StopIdsEndTheParseEarly)
{
    Xml_Tree tree(kNames, kNameCount);
    const int stop[] = {5};  // Item
    std::string text = "<Items><Item>1</Item><Item>2</Item></Items>";
    tree.parse(text.data(), static_cast<int>(text.size()), stop, 1);
    EXPECT_EQ(dump(tree), "Items\n  Item\n");
}

// The deepest allowed nesting parses and one level more throws. The 256 allowed elements take 256
// * 3 = 768 characters, and "<a" of the next brings the column to 770.
TEST(XmlReader, NestingIsLimited)
{
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "<a>";
        for (int i = 0; i < levels; ++i)
            text += "</a>";
        return text;
    };
    Xml_Tree tree(kNames, kNameCount);
    std::string ok = nested(XML_MAX_DEPTH);
    EXPECT_NO_THROW(tree.parse(ok.data(), static_cast<int>(ok.size()), nullptr, 0));
    // Raised at the name of the first element too deep.
    EXPECT_EQ(error_of(nested(XML_MAX_DEPTH + 1)), "Elements nested deeper than 256 levels near line 0, column 770\n");
}

TEST(XmlReader, LoadFile)
{
    Xml_Tree tree(kNames, kNameCount);
    const lumora_test::TempFolder folder;
    const auto path = folder.Path() / "load.xml";
    {
        // Binary mode keeps the line breaks as written. The stream lives in its own block so that
        // it is flushed and closed before load_file opens the path.
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\"  encoding=\"none\"?>\n\n<Object Name=\"x\">\n</Object>";
    }
    EXPECT_TRUE(tree.load_file(path.wstring().c_str(), nullptr, 0));
    EXPECT_EQ(dump(tree), "Object Name=x\n");
    std::filesystem::remove(path);
    // A file that is not there is reported by the return value, not by an exception.
    EXPECT_FALSE(tree.load_file(path.wstring().c_str(), nullptr, 0));
}

// Numbers are read from the front and stop at the first character that does not fit, so " -42x"
// gives -42 and "1,5" gives 1.0. Integers out of range stop at the limits of a 32-bit int, and
// null reads as zero.
TEST(XmlReader, ValueHelpers)
{
    EXPECT_EQ(xml_parse_int(nullptr), 0);
    EXPECT_EQ(xml_parse_int(" -42x"), -42);
    EXPECT_EQ(xml_parse_int("99999999999"), 2147483647);
    // Spelled as a subtraction because 2147483648 does not fit an int, so a minus sign before it
    // would give a wider type.
    EXPECT_EQ(xml_parse_int("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(xml_parse_double(nullptr), 0.0);
    EXPECT_EQ(xml_parse_double(""), 0.0);
    EXPECT_EQ(xml_parse_double(" 12.5e1"), 125.0);
    EXPECT_EQ(xml_parse_double("+0.25"), 0.25);
    EXPECT_EQ(xml_parse_double("1,5"), 1.0);
}

// Runs body between begin and end and returns what was written. The writer functions take no
// buffer argument, so body can be a lambda without captures.
std::string written(void (*body)())
{
    QdBuff buffer;
    // Old content shows that xml_write_begin empties the buffer: the expected results start with
    // the declaration, not with "old".
    buffer.append("old", 3);
    xml_write_begin(&buffer);
    body();
    xml_write_end();
    return std::string(buffer.data, static_cast<std::size_t>(buffer.length));
}

TEST(XmlWriter, DeclarationEscapesAndCodePages)
{
    // The encoding has to be chosen before written() runs, because xml_write_begin already puts
    // its name into the declaration.
    xml_set_encoding(XML_ENCODING_NONE);
    EXPECT_EQ(written([] {}), "<?xml version=\"1.0\"  encoding=\"none\"?>\n");
    EXPECT_EQ(written([] { xml_write_escaped("a\"b&c'd<e>f\r\ng\xB9"); }),
              "<?xml version=\"1.0\"  encoding=\"none\"?>\na&quot;b&amp;c&apos;d&lt;e&gt;f\ng\xB9");
    xml_set_encoding(XML_ENCODING_ISO_8859_2);
    // Input is Windows-1250. The first six letters sit elsewhere in ISO-8859-2, 8C becoming A6 for
    // example, while E6 is the same in both.
    EXPECT_EQ(written([] { xml_write_escaped("\x8C\x8F\x9C\x9F\xA5\xB9\xE6"); }),
              "<?xml version=\"1.0\"  encoding=\"iso-8859-2\"?>\n\xA6\xAC\xB6\xBC\xA1\xB1\xE6");
    xml_set_encoding(XML_ENCODING_UTF_8);
    // Only xml_write_escaped converts and escapes; xml_printf and xml_write_byte let markup
    // through. B9 becomes C4 85, and 80, the euro sign, becomes E2 82 AC.
    EXPECT_EQ(written([] { xml_write_escaped("\xB9\x80"); xml_printf("<%s n=\"%d\">", "x", 5); xml_write_byte('!'); }),
              "<?xml version=\"1.0\"  encoding=\"utf-8\"?>\n\xC4\x85\xE2\x82\xAC<x n=\"5\">!");
    xml_set_encoding(XML_ENCODING_NONE);
    QdBuff buffer;
    // With the second argument true a line feed is written as <br/>. Carriage returns are dropped
    // either way, so "b\rc" becomes "bc".
    xml_write_begin(&buffer, true);
    xml_write_escaped("a\r\nb\rc");
    xml_write_end();
    EXPECT_EQ(std::string(buffer.data, static_cast<std::size_t>(buffer.length)),
              "<?xml version=\"1.0\"  encoding=\"none\"?>\na<br/>bc");
}

// The same Windows-1250 bytes must come back whichever encoding the document was stored in.
TEST(XmlWriter, WrittenDocumentsReadBack)
{
    for (int encoding : {XML_ENCODING_NONE, XML_ENCODING_ISO_8859_2, XML_ENCODING_UTF_8}) {
        xml_set_encoding(encoding);
        QdBuff buffer;
        xml_write_begin(&buffer);
        xml_printf("\n<Object Name=\"%s\">\n   <Property Name=\"t\" Type=\"6\">", "root");
        xml_write_escaped("<&>\"' \xB9\xE6\x9C");
        xml_printf("</Property>\n   <Property Name=\"v\" Type=\"6\">");
        xml_write_escaped("line");
        xml_printf("</Property>\n</Object>");
        xml_write_end();
        Xml_Tree tree(kNames, kNameCount);
        // The reader learns the encoding from the declaration just written, so a wrong name there
        // would garble the letters in the dump.
        tree.parse(buffer.data, buffer.length, nullptr, 0);
        EXPECT_EQ(dump(tree), "Object Name=root\n  Property Name=t Type=6 {<&>\"' \xB9\xE6\x9C}\n  Property Name=v Type=6 {line}\n")
            << "encoding " << encoding;
    }
    xml_set_encoding(XML_ENCODING_NONE);
}

TEST(XmlReader, FuzzedInputNeverCrashes)
{
    const std::string seeds[] = {
        "<?xml version=\"1.0\"  encoding=\"none\"?>\n\n<Object Name=\"s\">\n   <Property Name=\"a\" Type=\"9\">1</Property>\n"
        "   <Property Name=\"c\" Type=\"14\">\n      <Items>\n         <Item>\n            <Property Name=\"Id\" "
        "Type=\"6\">x&amp;y&#65;</Property>\n         </Item>\n      </Items>\n   </Property>\n</Object>",
        "<a b='1'><![CDATA[x]]><!-- c --><d/>&lt;</a>",
        "<!DOCTYPE x><?xml encoding=\"utf-8\"?><r>\xC4\x85\xF0\x9F</r>",
    };
    // A fixed seed makes each run try the same inputs, so a failure can be repeated.
    std::mt19937 random(12345);
    const char alphabet[] = "<>/?!-[]&;#=\"' \n\tabcxmlCDATA\x80\xC4\xFF";
    // Swallows Xml_Exception alone; another exception type would escape and fail the test.
    auto parse_any = [](const std::string& text) {
        Xml_Tree tree(kNames, kNameCount);
        try {
            tree.parse(text.data(), static_cast<int>(text.size()), nullptr, 0);
        } catch (const Xml_Exception&) {
        }
    };
    for (const std::string& seed : seeds) {
        // Cuts the seed at each length, from the empty text up to the whole document.
        for (std::size_t cut = 0; cut <= seed.size(); ++cut)
            parse_any(seed.substr(0, cut));
        for (int round = 0; round < 3000; ++round) {
            std::string text = seed;
            int edits = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < edits; ++k) {
                // The position may equal the size: an insertion then appends, while the erase and
                // replace cases check for it and do nothing.
                std::size_t at = random() % (text.size() + 1);
                // The minus one leaves out the literal's closing zero, so no zero byte is put into
                // the text.
                char c = alphabet[random() % (sizeof alphabet - 1)];
                switch (random() % 3) {
                case 0: text.insert(text.begin() + static_cast<long>(at), c); break;
                case 1: if (at < text.size()) text.erase(at, 1); break;
                default: if (at < text.size()) text[at] = c; break;
                }
            }
            parse_any(text);
        }
    }
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 64, '\0');
        for (char& c : text)
            c = alphabet[random() % (sizeof alphabet - 1)];
        parse_any(text);
    }
    xml_set_encoding(XML_ENCODING_NONE);
}

}  // namespace
