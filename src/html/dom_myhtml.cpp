// The DOM over myhtml, the candidate parser: each Node is myhtml's own node, walked through its
// links.
#include <myhtml/tree.h>  // the node fields, for walking without a call per step

#include <new>

#include "html/dom.h"
#include "html/parser_input.h"

namespace vokra {

namespace {

// No Node object is ever built: the pointer is myhtml's own under another type, so both directions
// are plain casts and null stays null.
myhtml_tree_node_t* raw(const Node* node) {
    return reinterpret_cast<myhtml_tree_node_t*>(const_cast<Node*>(node));
}

Node* wrap(myhtml_tree_node_t* node) { return reinterpret_cast<Node*>(node); }

// A string without data becomes an empty view, so callers need no null check of their own.
std::string_view view(const mycore_string_t& s) { return s.data ? std::string_view(s.data, s.length) : std::string_view(); }

}  // namespace

std::string_view html_parser_name() { return "myhtml"; }

NodeType Node::type() const {
    const myhtml_tree_node_t* n = raw(this);
    // The document node is told by its address before the tag id is looked at; the default below
    // would make it an element.
    if (n == n->tree->document) return NodeType::Document;
    switch (n->tag_id) {
        case MyHTML_TAG__TEXT: return NodeType::Text;
        case MyHTML_TAG__COMMENT: return NodeType::Comment;
        default: return NodeType::Element;
    }
}

std::string_view Node::name() const {
    if (!is_element()) return {};
    std::size_t length = 0;
    const char* name = myhtml_tag_name_by_id(raw(this)->tree, raw(this)->tag_id, &length);
    return name ? std::string_view(name, length) : std::string_view();
}

std::string_view Node::text() const {
    const myhtml_tree_node_t* n = raw(this);
    if (n->tag_id != MyHTML_TAG__TEXT && n->tag_id != MyHTML_TAG__COMMENT) return {};
    // A node may have no token, which reads as empty text.
    return n->token ? view(n->token->str) : std::string_view();
}

std::optional<std::string_view> Node::attr(std::string_view name) const {
    if (!is_element() || !raw(this)->token) return std::nullopt;
    for (const myhtml_token_attr_t* a = raw(this)->token->attr_first; a; a = a->next) {
        // An attribute without a value still returns a present optional, holding an empty view;
        // only a missing attribute gives nothing.
        if (view(a->key) == name) return view(a->value);
    }
    return std::nullopt;
}

IdAndClass Node::id_and_class() const {
    IdAndClass found;
    if (!is_element() || !raw(this)->token) return found;
    // Flags, not empty views, record what was found: in `id="" id="x"` the first counts, though
    // its value is empty.
    bool id_seen = false;
    bool class_seen = false;
    // The first of two equal attributes counts, as in attr().
    for (const myhtml_token_attr_t* a = raw(this)->token->attr_first; a && !(id_seen && class_seen); a = a->next) {
        const std::string_view key = view(a->key);
        if (key == "id" && !id_seen) {
            found.id = view(a->value);
            id_seen = true;
        } else if (key == "class" && !class_seen) {
            found.class_list = view(a->value);
            class_seen = true;
        }
    }
    return found;
}

Node* Node::parent() const { return wrap(raw(this)->parent); }
Node* Node::first_child() const { return wrap(raw(this)->child); }
Node* Node::last_child() const { return wrap(raw(this)->last_child); }
Node* Node::next_sibling() const { return wrap(raw(this)->next); }
Node* Node::prev_sibling() const { return wrap(raw(this)->prev); }

// Only the links are undone. The node's memory stays in the tree's pools until the Document goes,
// so pointers to the node can still be read.
void Node::remove() { myhtml_node_remove(raw(this)); }

struct Document::Tree {
    // Both handles are created by the member initializers below before this body runs. A
    // constructor that throws gets no destructor call, so a failure has to release them here.
    Tree() {
        // Single-threaded mode: the parse runs on the caller's thread and starts no threads.
        if (!parser || myhtml_init(parser, MyHTML_OPTIONS_PARSE_MODE_SINGLE, 1, 0) != MyHTML_STATUS_OK ||
            !tree || myhtml_tree_init(tree, parser) != MyHTML_STATUS_OK) {
            release();
            throw std::bad_alloc();
        }
        // Keeps document-type declarations out of the tree, where type() would report them as
        // elements.
        myhtml_tree_parse_flags_set(tree, MyHTML_TREE_PARSE_FLAGS_WITHOUT_DOCTYPE_IN_TREE);
    }
    ~Tree() { release(); }

    // Copes with a half-built state by testing each handle. The tree goes before the parser it was
    // initialised with, and the cleared pointers make a second call do nothing.
    void release() {
        // The tree's nodes live in its memory pools, so this costs no recursion however deep.
        if (tree) myhtml_tree_destroy(tree);
        if (parser) myhtml_destroy(parser);
        tree = nullptr;
        parser = nullptr;
    }

    myhtml_t* parser = myhtml_create();
    myhtml_tree_t* tree = myhtml_tree_create();
};

// Goes down through first children and climbs through parents without recursion, so deep nesting
// uses no more stack. Each node entered is left before its next sibling is entered, unless the
// visitor stops the walk.
void walk(Node& scope, NodeVisitor& visitor) {
    const auto leave = [&](Node& node) { visitor.leave(node, node.type(), node.name()); };
    Node* node = scope.first_child();
    while (node) {
        // Taken first, since the visitor may detach the node.
        Node* const next_sibling = node->next_sibling();
        Node* const parent = node->parent();
        const NodeType type = node->type();
        const WalkNext visit = visitor.enter(*node, type, type == NodeType::Element ? node->name() : node->text());
        // A stop ends the walk at once: neither this node nor its open ancestors get a leave.
        if (visit == WalkNext::Stop) return;
        if (visit == WalkNext::Children) {
            if (Node* child = node->first_child()) {
                node = child;
                continue;
            }
        }
        leave(*node);
        Node* next = next_sibling;
        // When a node was the last child, its ancestors are left one by one until one has a
        // sibling. In `<div><p><b></b></p></div><i></i>`, after `b` come the leaves of `p` and
        // `div`, then `i` is entered. Reaching the scope ends the walk before the scope itself is
        // left.
        for (Node* up = parent; !next; up = up->parent()) {
            if (up == &scope) return;
            leave(*up);
            next = up->next_sibling();
        }
        node = next;
    }
}

Document::Document(std::string_view html) : tree_(std::make_unique<Tree>()) {
    // The text and attributes end up in the tree's own memory; neither text is kept.
    const std::optional<std::string> replaced = replace_disallowed_characters(html);
    // `replaced` has to live until the parse is over, since `text` may be a view of it. Without a
    // replacement the caller's text is parsed directly.
    const std::string_view text = replaced ? std::string_view(*replaced) : html;
    // An empty view may hold a null pointer, so the parser gets an empty literal in its place.
    myhtml_parse(tree_->tree, MyENCODING_UTF_8, text.empty() ? "" : text.data(), text.size());
    root_ = wrap(myhtml_tree_get_document(tree_->tree));
}

// Defined here because destroying the unique_ptr needs the complete Tree, which the header only
// declares.
Document::~Document() = default;

}  // namespace vokra
