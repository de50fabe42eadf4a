#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vokra {

enum class NodeType { Document, Element, Text, Comment };

// The values of an element's id and class attributes, found in one pass over its attributes;
// empty when absent.
struct IdAndClass {
    std::string_view id;
    std::string_view class_list;
};

// A node of a parsed page: a view of the parser's own node, so that a page costs no memory
// beyond the parser's tree. Users only ever hold references and pointers that the Document
// handed out; a node's address is its identity within the page.
// Text nodes hold character data of every kind (text, white space, CDATA); comments include
// what the parser made of "<!...>" and "<?...?>" markup. Document-type declarations are not
// part of the tree.
class Node {
public:
    Node() = delete;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeType type() const;
    bool is_element() const { return type() == NodeType::Element; }
    bool is_element(std::string_view name) const { return is_element() && this->name() == name; }
    bool is_text() const { return type() == NodeType::Text; }
    std::string_view name() const;  // lower case; empty unless an element
    std::string_view text() const;  // text and comment nodes

    // Attribute value; nothing when absent, empty text when present without a value.
    std::optional<std::string_view> attr(std::string_view name) const;
    bool has_attr(std::string_view name) const { return attr(name).has_value(); }
    IdAndClass id_and_class() const;
    std::vector<std::string_view> class_tokens() const;

    Node* parent() const;
    Node* first_child() const;
    Node* last_child() const;
    Node* next_sibling() const;
    Node* prev_sibling() const;

    // Detaches the node, with its subtree, from the tree.
    void remove();
};

// The most memory that the parse of a page may take: 24 bytes for each byte of its text, and
// 256 MiB, which is 1 GiB for 32 MiB of text. The site's pages take about 10 bytes a byte, plain
// markup up to about 45; formatting elements left open, which the parser copies into every
// block, take hundreds.
inline constexpr std::size_t PARSE_MEMORY_PER_BYTE = 24;
inline constexpr std::size_t PARSE_MEMORY_BASE = std::size_t{256} << 20;

// A page parsed leniently by the HTML5 rules: malformed markup never fails. A page whose parse
// would take more than its memory above fails with RuntimeError "ページが複雑すぎます（…）",
// having taken no more than that. It keeps no copy of `html`.
class Document {
public:
    explicit Document(std::string_view html);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Node& root() { return *root_; }
    const Node& root() const { return *root_; }

private:
    struct Tree;  // the parser's tree and its memory
    std::unique_ptr<Tree> tree_;
    Node* root_ = nullptr;
};

// What a walk does after entering a node.
enum class WalkNext { Children, SkipChildren, Stop };

// Sees the nodes of a walk with the type and name (elements) or text (text and comments) of
// each, read once by the walk.
class NodeVisitor {
public:
    virtual WalkNext enter(Node& node, NodeType type, std::string_view name_or_text) = 0;
    // After the node's children, or right after enter when they are skipped or absent; `name` is
    // empty unless the node is an element.
    virtual void leave(Node& node, NodeType type, std::string_view name) = 0;

protected:
    ~NodeVisitor() = default;
};

// Visits the subtree below `scope` (the scope itself excluded) in document order, until the
// visitor stops. A visitor may remove the node it is entering, and no other. A page's whole
// walk costs a fraction of stepping through it node by node, which calls into the parser's
// tree several times for each node.
void walk(Node& scope, NodeVisitor& visitor);

// The node after `node` in document order within `scope` (children first unless skipped).
const Node* next_in_order(const Node* node, const Node* scope, bool skip_children = false);
const Node* prev_in_order(const Node* node);

// The same step over a tree that the caller may change.
inline Node* next_in_order(Node* node, const Node* scope, bool skip_children = false) {
    return const_cast<Node*>(next_in_order(static_cast<const Node*>(node), scope, skip_children));
}

}  // namespace vokra
