/*
 * Turns a narrow text into linked nodes with one run of a state machine per element, all runs
 * drawing on one shared reader. A child tag makes parse_element push back what it has taken and
 * call itself, so the remaining text, the position and the stop flag carry over between levels.
 * Names resolve through the tree's sorted dictionary or live as copies in the node. Attribute
 * values and text are converted from the current encoding at the moment they are stored. A syntax
 * error is thrown as Xml_Exception through all levels.
 */
#include "qd/xml_tree.h"

#include "qd/buffers.h"
#include "qd/code_page.h"
#include "qd/file_utils.h"
#include "qd/xml_writer.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool is_space(char c)
{
    // Carriage return is not listed because the reader never delivers one.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}

char* copy_text(const char* text)
{
    return strdup_or_null(text);
}

// The text being parsed, with its position for messages.
class Character_Reader {
public:
    // A negative length counts as an empty text.
    Character_Reader(const char* text, int length) : current_(text), end_(text + (length > 0 ? length : 0)) {}

    // The next character; false at the end. Carriage returns are skipped.
    bool get(char& c)
    {
        if (pushed_ > 0) {
            c = push_back_[--pushed_];
            return true;
        }
        while (current_ < end_) {
            c = *current_++;
            if (c == '\r')
                continue;
            if (c == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
            return true;
        }
        return false;
    }

    // Read again before the text, last pushed first. Characters read again
    // do not move the position a second time.
    void push(char c)
    {
        // Two places are enough: the parser pushes back at most a "<" and the character after it.
        if (pushed_ < 2)
            push_back_[pushed_++] = c;
    }

    int line = 0;
    int column = 0;
    bool stop = false;

private:
    const char* current_;
    const char* end_;
    char push_back_[2] = {};
    int pushed_ = 0;
};

// The stack of parser states; popping an empty stack gives state 15.
class Char_Stack {
public:
    void push(unsigned char state) { states_.push_back(state); }
    unsigned char pop()
    {
        if (states_.empty())
            return 15;
        unsigned char state = states_.back();
        states_.pop_back();
        return state;
    }

private:
    std::vector<unsigned char> states_ = std::vector<unsigned char>();
};

[[noreturn]] void raise(const char* format, ...) __attribute__((format(printf, 1, 2)));

void raise(const char* format, ...)
{
    char message[512];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to the buffer, with the closing zero kept.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    throw Xml_Exception(message);
}

int compare_entries(const void* a, const void* b)
{
    // The sort and the binary search in find_name must use this same comparison, or names would be
    // missed.
    return qd_compare_ignore_case(static_cast<const Xml_Name_Entry*>(a)->name,
                                  static_cast<const Xml_Name_Entry*>(b)->name);
}

}  // namespace

// Xml_Exception

Xml_Exception::Xml_Exception(const char* message) : message_(copy_text(message ? message : "")) {}

Xml_Exception::Xml_Exception(const Xml_Exception& other) : message_(copy_text(other.message_)) {}

Xml_Exception& Xml_Exception::operator=(const Xml_Exception& other)
{
    if (this != &other) {
        // Copied before the old message is freed, so each exception keeps sole ownership of its
        // own buffer.
        char* copy = copy_text(other.message_);
        std::free(message_);
        message_ = copy;
    }
    return *this;
}

Xml_Exception::~Xml_Exception()
{
    std::free(message_);
}

// Value helpers

int xml_parse_int(const char* text)
{
    if (!text)
        return 0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Holding the value at 2147483648 keeps any number of digits from overflowing, yet leaves
        // room for the lowest int: "-99999999999" gives -2147483648 and "99999999999" gives
        // 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

double xml_parse_double(const char* text)
{
    if (!text)
        return 0.0;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over first.
    // When it finds no number it leaves the value at 0.0.
    if (*text == '+')
        ++text;
    double value = 0.0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

char* xml_convert_text(char* text)
{
    if (!text)
        return text;
    switch (xml_current_encoding()) {
    case XML_ENCODING_ISO_8859_2:
        return iso2_to_w1250(text);
    case XML_ENCODING_UTF_8:
        return utf8_to_w1250(text);
    default:
        return text;
    }
}

// Xml_Tree_Node

Xml_Tree_Node::~Xml_Tree_Node()
{
    clear();
}

int Xml_Tree_Node::dump()
{
    return 3 * depth + 3;
}

Xml_Tree* Xml_Tree_Node::xml_tree() const
{
    // Null when the node has no tree or belongs to some other kind of tree; callers then work with
    // name copies alone.
    return dynamic_cast<Xml_Tree*>(tree);
}

const char* Xml_Tree_Node::get_name() const
{
    // An id from 0 up means the name lives in the dictionary and the node holds no spelling of its
    // own.
    if (id_ >= 0) {
        Xml_Tree* t = xml_tree();
        return t ? t->name_of(id_) : nullptr;
    }
    return name_;
}

const char* Xml_Tree_Node::attribute_name(int index) const
{
    const Xml_Attribute& a = attributes_[index];
    if (a.name)
        return a.name;
    Xml_Tree* t = xml_tree();
    return t ? t->name_of(a.id) : nullptr;
}

const char* Xml_Tree_Node::get_attribute(const char* name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < attributes_.count; ++i) {
        // The dictionary's spelling is what gets compared. With "id" in the dictionary, an
        // attribute written as "ID" is found under "id" and not under "ID".
        const char* own = attribute_name(i);
        if (own && std::strcmp(own, name) == 0)
            return attributes_[i].value;
    }
    return nullptr;
}

int Xml_Tree_Node::get_int_attribute(const char* name, int fallback) const
{
    const char* value = get_attribute(name);
    // The fallback stands in only for a missing attribute; one that is present but empty reads as
    // 0.
    return value ? xml_parse_int(value) : fallback;
}

void Xml_Tree_Node::add_attribute(const char* name, const char* value)
{
    add_attribute_owned(name, copy_text(value ? value : ""));
}

void Xml_Tree_Node::add_attribute_owned(const char* name, char* value)
{
    // Takes over the value, which clear() frees later. Names are not checked for duplicates: a
    // second attribute of the same name is kept behind the first, and lookups return the first.
    Xml_Tree* t = xml_tree();
    int id = t && name ? t->find_name(name) : -1;
    Xml_Attribute attribute{id < 0 ? copy_text(name ? name : "") : nullptr, id, value};
    attributes_.push(attribute);
}

void Xml_Tree_Node::set_name(const char* name)
{
    std::free(name_);
    name_ = nullptr;
    Xml_Tree* t = xml_tree();
    // The lookup needs the tree, so a node named before it is linked gets a copy of the name and
    // no id.
    id_ = t && name ? t->find_name(name) : -1;
    if (id_ < 0)
        name_ = copy_text(name);
}

void Xml_Tree_Node::set_id(int id)
{
    id_ = id;
}

void Xml_Tree_Node::set_text(const char* text)
{
    set_text_owned(copy_text(text));
}

void Xml_Tree_Node::set_text_owned(char* text)
{
    // The new text replaces the old one and belongs to the node from here on.
    std::free(text_);
    text_ = text;
}

void Xml_Tree_Node::clear()
{
    std::free(name_);
    name_ = nullptr;
    std::free(text_);
    text_ = nullptr;
    // For each attribute the name is null when a dictionary id stands for it; free accepts that.
    for (int i = 0; i < attributes_.count; ++i) {
        std::free(attributes_[i].name);
        std::free(attributes_[i].value);
    }
    attributes_.clear();
    id_ = XML_ID_UNKNOWN;
}

// The parser of one text: one recursion level per element.
class Xml_Parser {
public:
    // A null list of stop ids counts as empty, whatever count comes with it.
    Xml_Parser(Xml_Tree& tree, Character_Reader& reader, const int* stop_ids, int stop_count)
        : tree_(tree), reader_(reader), stop_ids_(stop_ids), stop_count_(stop_ids ? stop_count : 0) {}

    void parse_element(Xml_Tree_Node* parent, int depth);

private:
    // Names the node, or a new child of it when it has a name already.
    Xml_Tree_Node* name_node(Xml_Tree_Node* node, const char* name);
    bool is_stop_id(int id) const;
    // Decodes the entity into the collected text.
    void decode_entity(const QdStr& entity, QdStr& collected);
    // A stored copy of a text, converted from the current encoding.
    static char* stored(const char* text) { return xml_convert_text(copy_text(text)); }

    Xml_Tree& tree_;
    Character_Reader& reader_;
    const int* stop_ids_;
    int stop_count_;
};

bool Xml_Parser::is_stop_id(int id) const
{
    for (int i = 0; i < stop_count_; ++i)
        if (stop_ids_[i] == id)
            return true;
    return false;
}

Xml_Tree_Node* Xml_Parser::name_node(Xml_Tree_Node* node, const char* name)
{
    if (node->get_name()) {
        auto* child = new Xml_Tree_Node;
        // Linked before it is named, since set_name reaches the dictionary through the tree.
        node->append_child(child);
        child->set_name(name);
        return child;
    }
    node->set_name(name);
    return node;
}

void Xml_Parser::decode_entity(const QdStr& entity, QdStr& collected)
{
    static const struct {
        const char* name;
        char c;
    } named[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& e : named) {
        // Letter case is ignored, so "&LT;" gives "<" just as "&lt;" does.
        if (entity.equals_ignore_case(e.name)) {
            collected.append_char(e.c);
            return;
        }
    }
    const char* text = entity.c_str();
    if (text[0] == '#') {
        // The low byte of the number; 0 collects nothing.
        collected.append_char(static_cast<char>(xml_parse_int(text + 1) & 0xFF));
        return;
    }
    raise("Unknown entity: %.200s; near line %d, column %d\n", text, reader_.line, reader_.column);
}

// Reads one element, with whatever stands before it, into a new node. State 15 waits for "<" and 5
// looks at what follows it; 3 reads a tag name; 10, 6, 7, 8 and 9 go through attributes from the
// gap to the quoted value; 11 expects the ">" after a slash; 1 collects text, 2 an entity and 4 a
// closing tag; 12 is a comment, 16 a CDATA section, and 14 skips to the end of a declaration. The
// stack holds the state to return to.
void Xml_Parser::parse_element(Xml_Tree_Node* parent, int depth)
{
    // The top element has depth 1, so 256 levels pass and the next one throws. This also bounds
    // the recursion.
    if (depth > XML_MAX_DEPTH)
        raise("Elements nested deeper than %d levels near line %d, column %d\n", XML_MAX_DEPTH, reader_.line,
              reader_.column);
    // Linked at once, so that names can be looked up and a node cut short by an exception still
    // belongs to the tree.
    auto* node = new Xml_Tree_Node;
    if (parent)
        parent->append_child(node);
    else
        tree_.add_root(node);

    Char_Stack stack;
    unsigned char state = 15;
    QdStr collected;
    QdStr attribute_name;
    QdStr entity;
    char quote = 0;
    char c = 0;
    bool complete = false;

    while (!complete && !reader_.stop && reader_.get(c)) {
        switch (state) {
        case 15:
            if (c == '<') {
                // Once the tag is closed, this saved state leads on to the element's content.
                stack.push(1);
                state = 5;
            }
            break;
        case 5:
            if (c == '/') {
                state = 4;
            } else if (c == '?') {
            } else if (node->get_name()) {
                // A child's tag: the child reads it again from its "<".
                state = stack.pop();
                // Pushed in reverse, because the last one pushed is read first: the child then
                // sees "<" followed by the first character of its name.
                reader_.push(c);
                reader_.push('<');
                parse_element(node, depth + 1);
                // The stack is empty by now, so this gives state 15: after a child, characters up
                // to the next "<" are passed over. In "<a>x<b/>y</a>" the node a keeps "x".
                state = stack.pop();
            } else {
                collected.append_char(c);
                state = 3;
            }
            break;
        case 3:
            if (c == '>') {
                Xml_Tree_Node* named = name_node(node, collected.c_str());
                // A stop name directly followed by ">" ends the whole parse: the loop of every
                // level tests the flag, and no closing tags are asked for.
                if (is_stop_id(named->get_id()))
                    reader_.stop = true;
                collected.clear();
                state = stack.pop();
            } else if (c == '/') {
                // The collected name stays where it is; state 11 gives it to the node.
                state = 11;
            } else if (c == '-' && collected.equals("!-")) {
                state = 12;
            } else if (c == '[' && collected.equals("![CDATA")) {
                // Inside an element a CDATA section arrives here as a child of its own, because
                // the parent already has a name and handed the tag on.
                collected.clear();
                state = 16;
            } else if (c == 'E' && collected.equals("!DOCTYP")) {
                collected.clear();
                state = 14;
            } else if (is_space(c)) {
                // The name must be set before the first attribute, as the collected text is reused
                // for attribute names and values.
                node->set_name(collected.c_str());
                collected.clear();
                state = 10;
            } else {
                collected.append_char(c);
            }
            break;
        case 10:
            if (c == '>') {
                state = stack.pop();
            } else if (c == '/') {
                state = 11;
            } else if (c == '?') {
                state = 14;
            } else if (!is_space(c)) {
                collected.append_char(c);
                state = 6;
            }
            break;
        case 6:
            if (is_space(c) || c == '=') {
                attribute_name.assign(collected.c_str());
                collected.clear();
                state = c == '=' ? 8 : 7;
            } else {
                collected.append_char(c);
            }
            break;
        case 7:
            if (c == '=')
                state = 8;
            else if (!is_space(c))
                raise("Error in attribute processing near line %d, column %d\n", reader_.line, reader_.column);
            break;
        case 8:
            if (c == '"' || c == '\'') {
                // The value ends only at the same kind of quote, so "it's" in double quotes keeps
                // its apostrophe.
                quote = c;
                state = 9;
            } else if (!is_space(c)) {
                raise("Error in attribute processing near line %d, column %d\n", reader_.line, reader_.column);
            }
            break;
        case 9:
            if (c == quote) {
                node->add_attribute_owned(attribute_name.c_str(), stored(collected.c_str()));
                collected.clear();
                state = 10;
            } else if (c == '\n') {
                // The reader drops carriage returns, so each line break arrives as one "\n" and is
                // stored as "\r\n" whatever the source used.
                collected.append("\r\n");
            } else if (c == ' ' || c == '\r' || c == '\t') {
                collected.append_char(' ');
            } else if (c == '&') {
                // The entity returns to the value being read, with the text collected so far
                // untouched.
                stack.push(9);
                entity.clear();
                state = 2;
            } else {
                collected.append_char(c);
            }
            break;
        case 11:
            // In "<b/>" the name is still in the collected text; in "<b x='1'/>" the space after
            // it has already named the node.
            if (!node->get_name())
                node->set_name(collected.c_str());
            if (c != '>')
                raise("Expected > for tag <%.200s/> near line %d, column %d\n",
                      node->get_name() ? node->get_name() : "", reader_.line, reader_.column);
            complete = true;
            break;
        case 1:
            // Blanks are dropped only before the first collected character: " hi " is kept as "hi
            // ". A stretch of blanks alone stores no text, so get_text stays null.
            if (is_space(c) && collected.length() == 0) {
            } else if (c == '<') {
                stack.push(1);
                if (collected.length() > 0)
                    node->set_text_owned(stored(collected.c_str()));
                collected.clear();
                state = 5;
            } else if (c == '&') {
                stack.push(1);
                entity.clear();
                state = 2;
            } else if (c == '\n') {
                collected.append("\r\n");
            } else {
                collected.append_char(c);
            }
            break;
        case 2:
            if (c == ';') {
                // The state is restored first; the decoded character then joins the text or value
                // that was interrupted.
                state = stack.pop();
                decode_entity(entity, collected);
            } else {
                entity.append_char(c);
            }
            break;
        case 4:
            if (c == '>') {
                state = stack.pop();
                // The closing name is compared without regard to letter case, so "</A>" closes
                // "<a>".
                if (qd_compare_ignore_case(collected.c_str(), node->get_name()) != 0)
                    raise("Mismatched close tag near line %d, column %d\n", reader_.line, reader_.column);
                complete = true;
            } else {
                collected.append_char(c);
            }
            break;
        case 12: {
            std::uint32_t n = collected.length();
            // A ">" ends the comment only right after two dashes; any other one is part of it. The
            // comment's text is then thrown away.
            if (c == '>' && n >= 2 && collected.c_str()[n - 1] == '-' && collected.c_str()[n - 2] == '-') {
                collected.clear();
                state = stack.pop();
            } else {
                collected.append_char(c);
            }
            break;
        }
        case 14:
            if (c == '>') {
                // Read before clear(), which drops the attributes. The encoding name must match
                // exactly; an unknown or absent one leaves the current encoding in force.
                const char* encoding = node->get_attribute("encoding");
                for (int e = 0; encoding && e < 3; ++e)
                    if (std::strcmp(encoding, xml_encoding_names[e]) == 0)
                        xml_set_encoding(e);
                // The declaration had used this node for its name and attributes. Emptied, the
                // same node takes the element that follows, so no root is left behind for the
                // declaration.
                node->clear();
                collected.clear();
                state = stack.pop();
                // The node has no name yet, so text up to the next tag must be skipped rather than
                // collected as its content.
                if (state == 1)
                    state = 15;
            }
            break;
        case 16: {
            std::uint32_t n = collected.length();
            if (c == '>' && n >= 2 && collected.c_str()[n - 1] == ']' && collected.c_str()[n - 2] == ']') {
                // The two brackets were collected before the ">" showed that they close the
                // section: "x]]" is cut to "x". Line breaks stay single "\n" here, unlike in
                // ordinary text.
                collected.truncate(n - 2);
                node->set_text_owned(stored(collected.c_str()));
                // The node keeps no name; this id is how a caller recognises it.
                node->set_id(XML_ID_CDATA);
                state = stack.pop();
                complete = true;
            } else {
                collected.append_char(c);
            }
            break;
        }
        default:
            break;
        }
    }
    // The text ran out inside the element. An empty text ends here too, as no element was found; a
    // stop name is the one accepted early end.
    if (!complete && !reader_.stop)
        raise("Missing end tag near line %d, column %d\n", reader_.line, reader_.column);
}

// Xml_Tree

Xml_Tree::Xml_Tree(const char* const* names, int count) : name_count_(names && count > 0 ? count : 0)
{
    // Without names the array stays null, and the lookups never touch it because the count is 0.
    if (name_count_ == 0)
        return;
    entries_ = static_cast<Xml_Name_Entry*>(std::calloc(static_cast<std::size_t>(name_count_), sizeof(Xml_Name_Entry)));
    if (!entries_)
        qd_out_of_memory();
    for (int i = 0; i < name_count_; ++i)
        entries_[i] = Xml_Name_Entry{i, 0, names[i]};
    std::qsort(entries_, static_cast<std::size_t>(name_count_), sizeof(Xml_Name_Entry), compare_entries);
    // One array serves two orders. For the names "b", "a" the sort puts "a" (id 1) at 0 and "b"
    // (id 0) at 1; entry 0 then records position 1, so name_of(0) goes through it to "b".
    for (int position = 0; position < name_count_; ++position)
        entries_[entries_[position].id].sorted_position = position;
}

Xml_Tree::~Xml_Tree()
{
    // The nodes go first: their names lead into the dictionary.
    while (first_root)
        delete first_root;
    std::free(entries_);
}

int Xml_Tree::find_name(const char* name) const
{
    // With no names high starts at -1, and the search ends at once with -1.
    int low = 0, high = name_count_ - 1;
    while (low <= high) {
        int mid = (low + high) / 2;
        int c = qd_compare_ignore_case(entries_[mid].name, name);
        if (c == 0)
            return entries_[mid].id;
        if (c < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

const char* Xml_Tree::name_of(int id) const
{
    if (id < 0 || id >= name_count_)
        return nullptr;
    // The id picks the entry that records the sorted position, and that position holds the name.
    return entries_[entries_[id].sorted_position].name;
}

void Xml_Tree::parse(const char* text, int length, const int* stop_ids, int stop_count)
{
    // The encoding is kept outside the tree, so each parse resets it; otherwise a declaration in
    // an earlier text would still apply.
    xml_set_encoding(XML_ENCODING_UTF_8);
    Character_Reader reader(text ? text : "", text ? length : 0);
    Xml_Parser parser(*this, reader, stop_ids, stop_count);
    begin_update();
    try {
        // A null parent makes the element a root. Reading ends with its closing tag, and text
        // after that is not looked at.
        parser.parse_element(nullptr, 1);
    } catch (...) {
        // The update must be closed on the failing path as well, or the begin_update above would
        // stay without its partner.
        end_update();
        throw;
    }
    end_update();
}

bool Xml_Tree::load_file(const wchar_t* file_name, const int* stop_ids, int stop_count)
{
    int file = qd_file_open(file_name, QD_O_RDONLY | QD_O_TEXT);
    if (file < 0)
        return false;
    // Closes the file on every way out, including an exception thrown by the parse below.
    struct Closer {
        int file;
        ~Closer() { qd_file_close(file); }
    } closer{file};
    std::vector<char> text;
    char chunk[65536];
    for (;;) {
        // The end of the file and a read error both end the loop, and what was read until then is
        // parsed.
        int n = qd_file_read(file, chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.insert(text.end(), chunk, chunk + n);
        // Stops while one more full chunk could still exceed INT_MAX, so the size always fits the
        // int passed to parse.
        if (text.size() > static_cast<std::size_t>(INT_MAX) - sizeof chunk)
            break;
    }
    // An empty file reaches the parser as an empty text and raises Xml_Exception; false is kept
    // for a file that cannot be opened.
    parse(text.data(), static_cast<int>(text.size()), stop_ids, stop_count);
    return true;
}
