#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "html/parser_memory.h"

struct GumboInternalNode;

namespace vokra {

enum class NodeType { Document, Element, Text, Comment };

// A node of a parsed page. Text nodes hold character data of every kind (text, white space,
// CDATA); comments include what the parser made of "<!...>" and "<?...?>" markup.
// Nodes are owned by their Document and linked as a tree that can lose subtrees.
class Node {
public:
    NodeType type() const { return type_; }
    bool is_element() const { return type_ == NodeType::Element; }
    bool is_element(std::string_view name) const { return type_ == NodeType::Element && name_ == name; }
    bool is_text() const { return type_ == NodeType::Text; }
    std::string_view name() const { return name_; }  // lower case; empty unless an element
    std::string_view text() const { return text_; }  // text and comment nodes

    // Attribute value; nothing when absent, empty text when present without a value.
    std::optional<std::string_view> attr(std::string_view name) const;
    bool has_attr(std::string_view name) const { return attr(name).has_value(); }
    std::vector<std::string_view> class_tokens() const;

    Node* parent() const { return parent_; }
    Node* first_child() const { return first_child_; }
    Node* last_child() const { return last_child_; }
    Node* next_sibling() const { return next_; }
    Node* prev_sibling() const { return prev_; }

    // Detaches the node, with its subtree, from the tree.
    void remove();

private:
    friend class Document;
    NodeType type_ = NodeType::Document;
    std::string_view name_;
    std::string_view text_;
    const GumboInternalNode* source_ = nullptr;
    Node* parent_ = nullptr;
    Node* first_child_ = nullptr;
    Node* last_child_ = nullptr;
    Node* prev_ = nullptr;
    Node* next_ = nullptr;
};

// A page parsed leniently by the HTML5 rules; never fails.
class Document {
public:
    explicit Document(std::string_view html);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Node& root() { return *root_; }
    const Node& root() const { return *root_; }

private:
    Node* adopt(const GumboInternalNode* source, Node* parent);

    std::string html_;
    std::unique_ptr<ParserMemory> memory_;
    std::deque<Node> nodes_;
    std::deque<std::string> names_;  // lower-cased names of tags the parser does not know
    Node* root_ = nullptr;
};

// The node after `node` in document order within `scope` (children first unless skipped).
const Node* next_in_order(const Node* node, const Node* scope, bool skip_children = false);
const Node* prev_in_order(const Node* node);

// The same step over a tree that the caller may change.
inline Node* next_in_order(Node* node, const Node* scope, bool skip_children = false) {
    return const_cast<Node*>(next_in_order(static_cast<const Node*>(node), scope, skip_children));
}

}  // namespace vokra
