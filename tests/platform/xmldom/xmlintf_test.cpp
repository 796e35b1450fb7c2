/*
 * Exercises the XML node and document handles: reading a parsed tree, building and saving one,
 * round trips through file and text, failed loads, handle lifetime and randomly damaged input.
 * Trees are compared through Dump, which flattens a subtree into one line, and files live in a
 * TempDir that each test using files creates for itself. Errors are expected as EXMLDocError,
 * apart from attribute conversions, which throw the variant's own error.
 */
#include "platform/xmldom/xmlintf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Writes a node and its subtree in one line: name, attributes in brackets,
// children in braces, texts in quotes.
std::wstring Dump(const IXMLNode& node)
{
    // Recurses through the children, so <Name>Wall</Name> becomes Name{"Wall"} and an element
    // without children is just its name. A text node ends the recursion.
    std::wstring name = node.NodeName();
    if (name == L"#text")
        return L"\"" + node.Text() + L"\"";
    std::wstring out = name;
    IXMLNodeList children = node.ChildNodes();
    if (children.Count() > 0) {
        out += L"{";
        for (int i = 0; i < children.Count(); ++i)
            out += (i ? L" " : L"") + Dump(children.Nodes(i));
        out += L"}";
    }
    return out;
}

// Owns a fresh directory for the length of one test; the destructor deletes it with everything
// written into it, also when an assertion leaves the test early.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/xmldom_test_XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::wstring File(const std::string& name) const { return (path_ / name).wstring(); }

private:
    std::filesystem::path path_;
};

TEST(XmlNode, ReadsAttributesChildrenAndTexts)
{
    // The line breaks and indentation between the elements must not become text nodes: the root is
    // expected to have exactly three children.
    IXMLDocument document = LoadXMLData(
        L"<Bool Type=\"And\" Negation=\"true\">\n"
        L"  <Entity Operation=\"Equal\"><Value>IfcWall</Value></Entity>\n"
        L"  <Name>Wall</Name>\n"
        L"  <Entity/>\n"
        L"</Bool>");
    IXMLNode root = document.DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.NodeName(), L"Bool");
    EXPECT_TRUE(root.HasAttribute(L"Type"));
    EXPECT_FALSE(root.HasAttribute(L"type"));
    EXPECT_EQ(root.Attributes(L"Type").ToText(), L"And");
    EXPECT_TRUE(root.Attributes(L"Negation").ToBool());
    // A missing attribute reads as a null variant and is no error, so callers can tell it from an
    // empty one.
    EXPECT_TRUE(root.Attributes(L"Active").IsNull());
    EXPECT_EQ(Dump(root), L"Bool{Entity{Value{\"IfcWall\"}} Name{\"Wall\"} Entity}");

    IXMLNodeList children = root.ChildNodes();
    ASSERT_EQ(children.Count(), 3);
    IXMLNode entity = children.FindNode(L"Entity");
    EXPECT_TRUE(entity == children.Nodes(0)) << "the first of two elements of that name";
    EXPECT_FALSE(children.FindNode(L"Value")) << "only children are searched";
    EXPECT_FALSE(entity.IsTextElement());
    // Text is refused for an element that holds other elements. An empty element is different: its
    // Text is an empty string and its NodeValue is null, as checked below.
    EXPECT_THROW(entity.Text(), EXMLDocError);
    EXPECT_EQ(entity.ChildNodes().FindNode(L"Value").Text(), L"IfcWall");
    EXPECT_TRUE(children.Nodes(1).IsTextElement());
    EXPECT_EQ(children.Nodes(1).NodeValue().ToText(), L"Wall");
    EXPECT_EQ(children.Nodes(1).ChildNodes().Nodes(0).NodeName(), L"#text");
    EXPECT_FALSE(children.Nodes(2).IsTextElement());
    EXPECT_EQ(children.Nodes(2).Text(), L"");
    EXPECT_TRUE(children.Nodes(2).NodeValue().IsNull());
    EXPECT_THROW(children.Nodes(3), EXMLDocError);
    EXPECT_THROW(children.Nodes(-1), EXMLDocError);
    // A default-constructed handle refers to no node; it tests as false, and using it throws.
    EXPECT_THROW(IXMLNode().NodeName(), EXMLDocError);
}

TEST(XmlNode, WritesAttributesChildrenAndTexts)
{
    IXMLDocument document = NewXMLDocument();
    EXPECT_FALSE(document.DocumentElement());
    IXMLNode root = document.AddChild(L"Exporter");
    EXPECT_THROW(document.AddChild(L"Second"), EXMLDocError);
    root.SetAttribute(L"UseColors", true);
    root.SetAttribute(L"Theme", 3);
    root.SetAttribute(L"Color", 4294967295u);
    // Setting an existing attribute replaces its value and keeps its place, so the saved text has
    // Theme="4" still between UseColors and Color.
    root.SetAttribute(L"Theme", 4);
    IXMLNodeList children = root.ChildNodes();
    EXPECT_EQ(children.Count(), 0);
    root.AddChild(L"Columns");
    // The second argument is the position among the children: Name goes in before Columns, then
    // Selector at 1 lands between the two.
    root.AddChild(L"Name", 0).SetText(L"Report");
    root.AddChild(L"Selector", 1);
    EXPECT_EQ(children.Count(), 3) << "a list sees children added after it was taken";
    EXPECT_EQ(Dump(root), L"Exporter{Name{\"Report\"} Selector Columns}");
    IXMLNode id = children.Nodes(2).AddChild(L"Id");
    id.SetNodeValue(OleVariant(std::uint64_t(18446744073709551615u)));
    // An empty text leaves no text node behind, so the dump shows Name without braces and the
    // saved form is <Name />.
    children.Nodes(0).SetText(L"");
    EXPECT_EQ(Dump(root), L"Exporter{Name Selector Columns{Id{\"18446744073709551615\"}}}");
    EXPECT_EQ(document.SaveToXML(),
              L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              L"<Exporter UseColors=\"true\" Theme=\"4\" Color=\"4294967295\">\n"
              L"  <Name />\n"
              L"  <Selector />\n"
              L"  <Columns>\n"
              L"    <Id>18446744073709551615</Id>\n"
              L"  </Columns>\n"
              L"</Exporter>\n");
}

TEST(XmlDocument, TextsSurviveFileAndTextRoundTrips)
{
    // Each text strains a different part of the writer: markup characters and quotes, characters
    // outside ASCII and beyond 16 bits, a lone blank that must not be dropped as indentation, line
    // breaks and tabs, which a parser turns into blanks in an attribute unless they are escaped,
    // and "]]>", which XML forbids unescaped in text.
    const std::wstring awkward[] = {L"a < b & \"c\" 'd'", L"\u0141\u00F3d\u017A \U0001F600", L" ", L"two\nlines\ttab", L"]]>"};
    TempDir dir;
    IXMLDocument document = NewXMLDocument();
    IXMLNode root = document.AddChild(L"Rules");
    for (const std::wstring& text : awkward) {
        IXMLNode child = root.AddChild(L"Value");
        child.SetText(text);
        // The same text goes into an attribute as well, since escaping rules differ there.
        child.SetAttribute(L"Text", text);
    }
    std::wstring file = dir.File("rules.xml");
    document.SaveToFile(file);
    for (IXMLDocument copy : {LoadXMLDocument(file), LoadXMLData(document.SaveToXML())}) {
        IXMLNodeList children = copy.DocumentElement().ChildNodes();
        // Stops here on a wrong count, because the loop below would otherwise ask for children
        // that do not exist.
        ASSERT_EQ(children.Count(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(children.Nodes(i).Text(), awkward[i]) << i;
            EXPECT_EQ(children.Nodes(i).Attributes(L"Text").ToText(), awkward[i]) << i;
        }
    }
}

TEST(XmlDocument, MalformedInputGivesAClearErrorAndKeepsTheContent)
{
    struct Malformed {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const std::string whole = "<Selector Mode=\"0\"><Include Type=\"Or\"><Entity/></Include></Selector>";
    const Malformed cases[] = {
        {"empty", "", "No document element"},
        {"blank", "  \n", "No document element"},
        {"truncated", whole.substr(0, whole.size() / 2), "line 1, column"},
        {"mismatched end", "<a>\n<b></a>", "line 2, column"},
        {"duplicate attribute", "<a x=\"1\" x=\"2\"/>", "duplicate attribute \"x\""},
        {"text only", "hello", "No document element"},
        {"two roots", "<a/><b/>", "more than one root element"},
    };
    TempDir dir;
    for (const Malformed& c : cases) {
        // The document starts with content so that the check after the failed load can prove the
        // old tree was not replaced or emptied.
        IXMLDocument document = LoadXMLData(L"<Kept/>");
        std::wstring file = dir.File(std::string(c.name) + ".xml");
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the load. Binary mode keeps them unchanged.
        std::ofstream(std::filesystem::path(file), std::ios::binary) << c.bytes;
        bool failed = false;
        try {
            document.LoadFromFile(file);
        } catch (const EXMLDocError& error) {
            failed = true;
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
        EXPECT_TRUE(failed) << c.name;
        EXPECT_EQ(document.DocumentElement().NodeName(), L"Kept") << c.name;
    }
    IXMLDocument document;
    EXPECT_THROW(document.LoadFromFile(dir.File("missing.xml")), EXMLDocError);
    // Saving does not create missing folders; it fails.
    EXPECT_THROW(NewXMLDocument().SaveToFile(dir.File("no/such/folder.xml")), EXMLDocError);
}

TEST(XmlDocument, HandlesOutliveTheDocumentAndItsReloads)
{
    IXMLNode kept;
    {
        IXMLDocument document = LoadXMLData(L"<a><b>old</b></a>");
        kept = document.DocumentElement().ChildNodes().Nodes(0);
        // The reload replaces the tree that kept points into, and the end of the block then
        // destroys the document. The handle must keep its old tree alive through both.
        document.LoadFromXML(L"<c/>");
        EXPECT_EQ(document.DocumentElement().NodeName(), L"c");
    }
    EXPECT_EQ(kept.Text(), L"old");
}

// Mutated documents either load or fail with EXMLDocError; whatever loads
// can be walked and read without any other failure.
TEST(XmlDocument, FuzzedInputNeverCrashes)
{
    const std::string seed =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Exporter Theme=\"1\" UseColors=\"true\"><Name>R &amp; D</Name>"
        "<Selector Guid=\"{01234567-89AB-CDEF-0123-456789ABCDEF}\"><Include><Entity Operation=\"Any\"><Value/></Entity>"
        "</Include><List><Id>7</Id><Id>42</Id></List></Selector><![CDATA[x]]><!-- c --></Exporter>";
    // The array ends with an explicit zero byte and then the literal's own terminator. Subtracting
    // one from its size leaves out only the latter, so zero bytes are among the edits.
    const char alphabet[] = "<>/=\"'&;!?[]-x \n\xC3\xA9\x00";
    // A fixed seed gives the same sequence of edits on each run, so a failing round can be
    // repeated.
    std::mt19937 random(20261221);
    // Held in a std::function so that the lambda can call itself. The depth limit of 64 bounds the
    // recursion on deeply nested input.
    std::function<void(const IXMLNode&, int)> walk = [&](const IXMLNode& node, int depth) {
        node.NodeName();
        try {
            node.Text();
            node.NodeValue().ToText();
        } catch (const EXMLDocError&) {
        }
        for (const wchar_t* name : {L"Theme", L"UseColors", L"Guid"}) {
            try {
                // Null attributes and texts such as "true" cannot become a number, so this error
                // is an expected outcome.
                node.Attributes(name).ToUInt32();
            } catch (const EVariantTypeCastError&) {
            }
        }
        IXMLNodeList children = node.ChildNodes();
        for (int i = 0; i < children.Count() && depth < 64; ++i)
            walk(children.Nodes(i), depth + 1);
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        int edits = 1 + random() % 6;
        // Erasing can use up the whole text; the loop must then stop, since the remainder by a
        // size of zero is undefined.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0: text.erase(at, 1 + random() % 8); break;
            case 1: text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]); break;
            default: text[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
            }
        }
        try {
            IXMLDocument document = LoadXMLData(pugi::as_wide(text));
            walk(document.DocumentElement(), 0);
            // What was saved is parsed once more. Only EXMLDocError is tolerated; another
            // exception type would escape and fail the test.
            LoadXMLData(document.SaveToXML());
        } catch (const EXMLDocError&) {
        }
    }
}

} // namespace
