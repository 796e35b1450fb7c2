// The control library's own XML reader: a hand-written state machine that
// turns a narrow XML text into a forest of Xml_Tree_Node elements with
// names, attributes and text, all text kept in Windows-1250.
#pragma once

#include "qd/dptr_vct.h"
#include "qd/smp_node.h"

// The deepest element nesting the reader accepts.
constexpr int XML_MAX_DEPTH = 256;

// A syntax error of the XML reader; holds its own copy of the message.
class Xml_Exception {
public:
    explicit Xml_Exception(const char* message);
    Xml_Exception(const Xml_Exception& other);
    Xml_Exception& operator=(const Xml_Exception& other);
    ~Xml_Exception();

    const char* message() const { return message_ ? message_ : ""; }

private:
    char* message_ = nullptr;
};

// One entry of a tree's name dictionary.
struct Xml_Name_Entry {
    int id;             // the name's index in the list given at construction
    int sorted_position;  // at array position k: where the name with id k went
    const char* name;
};

// One attribute of a node: a name copy (or null when the name has a
// dictionary id), the id (-1 when none) and the value.
struct Xml_Attribute {
    char* name;
    int id;
    char* value;
};

class Xml_Tree;

// Node ids besides dictionary ids.
constexpr int XML_ID_UNKNOWN = -1;  // the name is not in the dictionary
constexpr int XML_ID_CDATA = -2;    // a CDATA section

// One element. A node finds the dictionary through its tree, so it must be
// linked into an Xml_Tree before it is named.
class Xml_Tree_Node : public Smp_Node {
public:
    Xml_Tree_Node() = default;
    ~Xml_Tree_Node() override;

    // Prints nothing; the indentation of a debugging dump.
    int dump() override;

    // The dictionary's spelling or the name copy; null when unnamed.
    const char* get_name() const;
    int get_id() const { return id_; }
    // Null when the node has no text.
    const char* get_text() const { return text_; }
    // The value of the first attribute of that name (case-sensitive), or null.
    const char* get_attribute(const char* name) const;
    // The attribute read as a decimal integer, or the default when absent.
    int get_int_attribute(const char* name, int fallback) const;
    int attribute_count() const { return attributes_.count; }
    const Xml_Attribute& attribute(int index) const { return attributes_[index]; }
    const char* attribute_name(int index) const;

    void add_attribute(const char* name, const char* value);
    // Takes the dictionary id of the name, or keeps a copy of it.
    void set_name(const char* name);
    void set_id(int id);
    void set_text(const char* text);
    // Frees name, text and attributes: the node is as new.
    void clear();

    Xml_Tree* xml_tree() const;

private:
    friend class Xml_Parser;
    void set_text_owned(char* text);
    void add_attribute_owned(const char* name, char* value);

    int id_ = XML_ID_UNKNOWN;
    char* name_ = nullptr;
    char* text_ = nullptr;
    Dptr_vct<Xml_Attribute> attributes_;
};

// A forest of parsed elements with a dictionary of known names.
class Xml_Tree : public Smp_Tree {
public:
    // The names are not copied; they must outlive the tree.
    Xml_Tree(const char* const* names, int count);
    ~Xml_Tree() override;

    // The id of a name (letter case ignored), -1 when unknown.
    int find_name(const char* name) const;
    // The name of an id, null when out of range.
    const char* name_of(int id) const;
    int name_count() const { return name_count_; }

    // Reads and parses a whole file; false when it cannot be opened.
    // Syntax errors raise Xml_Exception.
    bool load_file(const wchar_t* file_name, const int* stop_ids, int stop_count);
    // Parses one top-level element (with what stands before it) into a new
    // root. Syntax errors raise Xml_Exception; what was read stays.
    void parse(const char* text, int length, const int* stop_ids, int stop_count);

private:
    Xml_Name_Entry* entries_ = nullptr;
    int name_count_ = 0;
};

// "%d" of the text; 0 for null or no number.
int xml_parse_int(const char* text);
// "%lf" of the text, independent of the C locale; 0 for null, empty or no number.
double xml_parse_double(const char* text);

// Converts a stored text in place from the current encoding to Windows-1250.
char* xml_convert_text(char* text);
