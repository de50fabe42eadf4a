#include "html/dom.h"

#include <gumbo.h>

#include <cctype>

namespace vokra {

namespace {

const GumboNode* gumbo(const GumboInternalNode* node) { return reinterpret_cast<const GumboNode*>(node); }

const GumboVector* children_of(const GumboNode* node) {
    switch (node->type) {
        case GUMBO_NODE_DOCUMENT: return &node->v.document.children;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: return &node->v.element.children;
        default: return nullptr;
    }
}

}  // namespace

std::optional<std::string_view> Node::attr(std::string_view name) const {
    if (type_ != NodeType::Element) return std::nullopt;
    const GumboVector& attrs = gumbo(source_)->v.element.attributes;
    for (unsigned i = 0; i < attrs.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(attrs.data[i]);
        if (name == a->name) return std::string_view(a->value);
    }
    return std::nullopt;
}

std::vector<std::string_view> Node::class_tokens() const {
    std::vector<std::string_view> tokens;
    const auto value = attr("class");
    if (!value) return tokens;
    // HTML splits class lists at ASCII white space.
    constexpr std::string_view kSpace = " \t\n\f\r";
    std::size_t pos = 0;
    while (true) {
        pos = value->find_first_not_of(kSpace, pos);
        if (pos == std::string_view::npos) break;
        const auto end = value->find_first_of(kSpace, pos);
        tokens.push_back(value->substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos) break;
        pos = end;
    }
    return tokens;
}

void Node::remove() {
    if (!parent_) return;
    (prev_ ? prev_->next_ : parent_->first_child_) = next_;
    (next_ ? next_->prev_ : parent_->last_child_) = prev_;
    parent_ = prev_ = next_ = nullptr;
}

Document::Document(std::string_view html) : html_(html), memory_(std::make_unique<ParserMemory>()) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;  // the parse errors are of no use here and cost time
    options.allocator = &ParserMemory::allocate;
    options.deallocator = &ParserMemory::release;
    options.userdata = memory_.get();
    const GumboNode* doc = gumbo_parse_with_options(&options, html_.data(), html_.size())->document;
    root_ = adopt(reinterpret_cast<const GumboInternalNode*>(doc), nullptr);

    // Built without recursion: the tree can be as deep as the page is long.
    std::vector<std::pair<const GumboNode*, Node*>> pending{{doc, root_}};
    while (!pending.empty()) {
        auto [source, target] = pending.back();
        pending.pop_back();
        const GumboVector* kids = children_of(source);
        if (!kids) continue;
        for (unsigned i = 0; i < kids->length; ++i) {
            const auto* child = static_cast<const GumboNode*>(kids->data[i]);
            Node* node = adopt(reinterpret_cast<const GumboInternalNode*>(child), target);
            if (node && node->is_element()) pending.emplace_back(child, node);
        }
    }
}

// The parser's tree goes with its memory.
Document::~Document() = default;

Node* Document::adopt(const GumboInternalNode* raw, Node* parent) {
    const GumboNode* source = gumbo(raw);
    Node& node = nodes_.emplace_back();
    node.source_ = raw;
    switch (source->type) {
        case GUMBO_NODE_DOCUMENT: node.type_ = NodeType::Document; break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            node.type_ = NodeType::Element;
            const GumboElement& e = source->v.element;
            if (e.tag != GUMBO_TAG_UNKNOWN) {
                node.name_ = gumbo_normalized_tagname(e.tag);
            } else {
                GumboStringPiece piece = e.original_tag;
                gumbo_tag_from_original_text(&piece);
                std::string& name = names_.emplace_back(piece.data, piece.length);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                node.name_ = name;
            }
            break;
        }
        case GUMBO_NODE_COMMENT:
            node.type_ = NodeType::Comment;
            node.text_ = source->v.text.text;
            break;
        default:  // text, CDATA, white space
            node.type_ = NodeType::Text;
            node.text_ = source->v.text.text;
            break;
    }
    if (parent) {
        node.parent_ = parent;
        node.prev_ = parent->last_child_;
        (parent->last_child_ ? parent->last_child_->next_ : parent->first_child_) = &node;
        parent->last_child_ = &node;
    }
    return &node;
}

const Node* next_in_order(const Node* node, const Node* scope, bool skip_children) {
    if (!skip_children && node->first_child()) return node->first_child();
    for (const Node* n = node; n && n != scope; n = n->parent()) {
        if (n->next_sibling()) return n->next_sibling();
    }
    return nullptr;
}

const Node* prev_in_order(const Node* node) {
    const Node* prev = node->prev_sibling();
    if (!prev) return node->parent();
    while (prev->last_child()) prev = prev->last_child();
    return prev;
}

}  // namespace vokra
