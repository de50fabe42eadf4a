// The DOM over gumbo: each Node is gumbo's own node. gumbo keeps children in arrays, so a removed
// node stays in its parent's array, with its parent link cleared, and the walks pass over it.
#include <gumbo.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <string>

#include "core/failure.h"
#include "core/utf8.h"
#include "html/dom.h"
#include "html/gumbo_memory.h"

namespace vokra {

namespace {

GumboNode* raw(const Node* node) { return reinterpret_cast<GumboNode*>(const_cast<Node*>(node)); }

Node* wrap(GumboNode* node) { return reinterpret_cast<Node*>(node); }

GumboVector* children_of(GumboNode* node) {
    switch (node->type) {
        case GUMBO_NODE_DOCUMENT: return &node->v.document.children;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: return &node->v.element.children;
        default: return nullptr;
    }
}

bool is_gumbo_element(const GumboNode* node) { return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE; }

GumboNode* child_at(const GumboVector& children, unsigned i) { return static_cast<GumboNode*>(children.data[i]); }

// The first child of `parent` from index `i` on, stepping by `step`, that is still attached.
GumboNode* attached_from(GumboNode* parent, long i, long step) {
    const GumboVector* children = children_of(parent);
    if (!children) return nullptr;
    for (; i >= 0 && i < static_cast<long>(children->length); i += step) {
        GumboNode* child = child_at(*children, static_cast<unsigned>(i));
        if (child->parent == parent) return child;
    }
    return nullptr;
}

// gumbo's names of the tags it knows, with their lengths.
std::string_view known_tag_name(GumboTag tag) {
    static const std::array<std::string_view, GUMBO_TAG_UNKNOWN> names = [] {
        std::array<std::string_view, GUMBO_TAG_UNKNOWN> all;
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = gumbo_normalized_tagname(static_cast<GumboTag>(i));
        return all;
    }();
    return names[tag];
}

NodeType type_of(const GumboNode* node) {
    switch (node->type) {
        case GUMBO_NODE_DOCUMENT: return NodeType::Document;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: return NodeType::Element;
        case GUMBO_NODE_COMMENT: return NodeType::Comment;
        default: return NodeType::Text;  // text, CDATA, white space
    }
}

std::string_view name_of(const GumboNode* node) {
    if (!is_gumbo_element(node)) return {};
    const GumboElement& e = node->v.element;
    if (e.tag != GUMBO_TAG_UNKNOWN) return known_tag_name(e.tag);
    return std::string_view(e.original_tag.data, e.original_tag.length);
}

GumboNode* first_attached_child(GumboNode* node) { return attached_from(node, 0, 1); }

GumboNode* next_attached_sibling(const GumboNode* node, GumboNode* parent) {
    return attached_from(parent, static_cast<long>(node->index_within_parent) + 1, 1);
}

// The node after `node` in document order below `top`, over every child in the arrays: nothing
// is detached yet.
GumboNode* next_in_tree(GumboNode* node, const GumboNode* top) {
    if (const GumboVector* children = children_of(node); children && children->length > 0) {
        return child_at(*children, 0);
    }
    for (; node != top; node = node->parent) {
        const GumboVector& siblings = *children_of(node->parent);
        if (node->index_within_parent + 1 < siblings.length) return child_at(siblings, node->index_within_parent + 1);
    }
    return nullptr;
}

// Whether the text may hold a start tag whose name gumbo does not know: every "<" and letter is
// looked at, wherever it is, so that the answer errs only toward yes. Cheaper than a walk over a
// tree that does not fit in the cache, on pages that are all known tags.
bool may_have_unknown_tags(std::string_view html) {
    const char* const end = html.data() + html.size();
    for (const char* p = html.data(); p < end;) {
        p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (!p) return false;
        const char* name = ++p;
        if (name == end || !((*name >= 'a' && *name <= 'z') || (*name >= 'A' && *name <= 'Z'))) continue;
        while (p < end && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\f' && *p != '\r' && *p != '/' && *p != '>') ++p;
        if (gumbo_tagn_enum(name, static_cast<unsigned>(p - name)) == GUMBO_TAG_UNKNOWN) return true;
    }
    return false;
}

// Names of tags that gumbo does not know point into the parsed text; each gets a lower-cased
// copy in the parse's memory, so that the text need not outlive the parse.
void own_unknown_tag_names(GumboNode* document, GumboMemory& memory) {
    for (GumboNode* node = document; node; node = next_in_tree(node, document)) {
        if (!is_gumbo_element(node) || node->v.element.tag != GUMBO_TAG_UNKNOWN) continue;
        GumboStringPiece piece = node->v.element.original_tag;
        gumbo_tag_from_original_text(&piece);
        char* name = static_cast<char*>(memory.allocate(piece.length + 1));
        for (std::size_t i = 0; i < piece.length; ++i) {
            name[i] = ascii_lower(piece.data[i]);
        }
        name[piece.length] = '\0';
        node->v.element.original_tag = GumboStringPiece{name, piece.length};
    }
}

// gumbo's tree of `html`, or null when it would take more than `budget` bytes. Nothing in this
// frame has a destructor for the jump out of gumbo to skip; what gumbo had taken goes with
// `memory`.
GumboNode* parse_within(const GumboOptions& options, std::string_view html, GumboMemory& memory, std::size_t budget) {
    std::jmp_buf escape;
    if (setjmp(escape) != 0) return nullptr;
    memory.escape_beyond(budget, &escape);
    GumboNode* document = gumbo_parse_with_options(&options, html.data(), html.size())->document;
    memory.escape_beyond(0, nullptr);
    return document;
}

}  // namespace

NodeType Node::type() const { return type_of(raw(this)); }

std::string_view Node::name() const { return name_of(raw(this)); }

std::string_view Node::text() const {
    const GumboNode* n = raw(this);
    if (n->type == GUMBO_NODE_DOCUMENT || is_gumbo_element(n)) return {};
    return n->v.text.text;
}

std::optional<std::string_view> Node::attr(std::string_view name) const {
    if (!is_element()) return std::nullopt;
    const GumboVector& attrs = raw(this)->v.element.attributes;
    for (unsigned i = 0; i < attrs.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(attrs.data[i]);
        if (name == a->name) return std::string_view(a->value);
    }
    return std::nullopt;
}

IdAndClass Node::id_and_class() const {
    IdAndClass found;
    if (!is_element()) return found;
    bool id_seen = false;
    bool class_seen = false;
    const GumboVector& attrs = raw(this)->v.element.attributes;
    for (unsigned i = 0; i < attrs.length && !(id_seen && class_seen); ++i) {
        const auto* a = static_cast<const GumboAttribute*>(attrs.data[i]);
        if (!id_seen && std::strcmp(a->name, "id") == 0) {
            found.id = a->value;
            id_seen = true;
        } else if (!class_seen && std::strcmp(a->name, "class") == 0) {
            found.class_list = a->value;
            class_seen = true;
        }
    }
    return found;
}

Node* Node::parent() const { return wrap(raw(this)->parent); }

Node* Node::first_child() const { return wrap(attached_from(raw(this), 0, 1)); }

Node* Node::last_child() const {
    const GumboVector* children = children_of(raw(this));
    return children ? wrap(attached_from(raw(this), static_cast<long>(children->length) - 1, -1)) : nullptr;
}

Node* Node::next_sibling() const {
    GumboNode* n = raw(this);
    return n->parent ? wrap(attached_from(n->parent, static_cast<long>(n->index_within_parent) + 1, 1)) : nullptr;
}

Node* Node::prev_sibling() const {
    GumboNode* n = raw(this);
    return n->parent ? wrap(attached_from(n->parent, static_cast<long>(n->index_within_parent) - 1, -1)) : nullptr;
}

void Node::remove() { raw(this)->parent = nullptr; }

void walk(Node& scope, NodeVisitor& visitor) {
    GumboNode* const top = raw(&scope);
    const auto leave = [&](GumboNode* node) { visitor.leave(*wrap(node), type_of(node), name_of(node)); };
    GumboNode* node = first_attached_child(top);
    while (node) {
        // Taken first, since the visitor may detach the node.
        GumboNode* const parent = node->parent;
        const NodeType type = type_of(node);
        const std::string_view name_or_text = type == NodeType::Element ? name_of(node) : std::string_view(node->v.text.text);
        const WalkNext visit = visitor.enter(*wrap(node), type, name_or_text);
        if (visit == WalkNext::Stop) return;
        if (visit == WalkNext::Children) {
            if (GumboNode* child = first_attached_child(node)) {
                node = child;
                continue;
            }
        }
        leave(node);
        // On to the next sibling, leaving every ancestor whose children are all done.
        GumboNode* next = next_attached_sibling(node, parent);
        for (GumboNode* up = parent; !next; up = up->parent) {
            if (up == top) return;
            leave(up);
            next = next_attached_sibling(up, up->parent);
        }
        node = next;
    }
}

struct Document::Tree {
    GumboMemory memory;
};

Document::Document(std::string_view html) : tree_(std::make_unique<Tree>()) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;  // the parse errors are of no use here and cost time
    options.allocator = &GumboMemory::gumbo_allocate;
    options.deallocator = &GumboMemory::gumbo_release;
    options.userdata = &tree_->memory;
    const std::size_t budget = PARSE_MEMORY_BASE + PARSE_MEMORY_PER_BYTE * html.size();
    GumboNode* document = parse_within(options, html, tree_->memory, budget);
    if (!document) {
        const std::string megabytes = std::to_string(budget >> 20);
        throw RuntimeError("ページが複雑すぎます（解析に" + megabytes + "MBを超えるメモリが要ります）");
    }
    if (may_have_unknown_tags(html)) own_unknown_tag_names(document, tree_->memory);
    root_ = wrap(document);
}

// The parser's tree goes with its memory.
Document::~Document() = default;

}  // namespace vokra
