#pragma once

// A small well-formedness checker and reader for the XML the tool writes
// (SVG): one root element, matched and properly nested tags, quoted and
// unrepeated attributes, the five predefined entities and character
// references only, no raw '<' or '&' in text or values. An XML declaration
// and comments are allowed; DTDs, CDATA sections and processing
// instructions elsewhere are refused (the tool writes none).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // values with entities replaced
    std::vector<XmlElement> children;
    std::string text;  // all character data directly inside, entities replaced

    const std::string* attribute(std::string_view key) const
    {
        for (const auto& [name_of, value] : attributes) {
            if (name_of == key) {
                return &value;
            }
        }
        return nullptr;
    }

    // Every element below this one (children first, then their children),
    // named `element_name`, whose "class" attribute holds `class_name` as
    // one of its words (any class when empty).
    void collect(std::string_view element_name, std::string_view class_name,
                 std::vector<const XmlElement*>& found) const
    {
        for (const XmlElement& child : children) {
            if (child.name == element_name && (class_name.empty() || child.has_class(class_name))) {
                found.push_back(&child);
            }
            child.collect(element_name, class_name, found);
        }
    }

    std::vector<const XmlElement*> all(std::string_view element_name, std::string_view class_name = {}) const
    {
        std::vector<const XmlElement*> found;
        collect(element_name, class_name, found);
        return found;
    }

    bool has_class(std::string_view class_name) const
    {
        const std::string* classes = attribute("class");
        if (classes == nullptr) {
            return false;
        }
        std::string_view rest = *classes;
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            if (rest.substr(0, space) == class_name) {
                return true;
            }
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
        return false;
    }
};

class XmlReader {
public:
    // Keeps its own copy: a temporary may be passed.
    explicit XmlReader(std::string_view text) : owned_(text), text_(owned_) {}

    // The root element, or nullopt with error() saying where it went wrong.
    std::optional<XmlElement> read()
    {
        if (starts("<?xml")) {
            const std::size_t end = text_.find("?>", pos_);
            if (end == std::string_view::npos) {
                return fail("unterminated XML declaration");
            }
            pos_ = end + 2;
        }
        if (!misc()) {
            return std::nullopt;
        }
        if (!starts("<")) {
            return fail("no root element");
        }
        XmlElement root;
        if (!element(root)) {
            return std::nullopt;
        }
        if (!misc()) {
            return std::nullopt;
        }
        if (pos_ != text_.size()) {
            return fail("content after the root element");
        }
        return root;
    }

    const std::string& error() const { return error_; }

private:
    std::nullopt_t fail(const std::string& what)
    {
        if (error_.empty()) {
            error_ = what + " at offset " + std::to_string(pos_);
        }
        return std::nullopt;
    }

    bool fail_bool(const std::string& what)
    {
        fail(what);
        return false;
    }

    bool starts(std::string_view s) const { return text_.substr(pos_, s.size()) == s; }

    static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    static bool is_name_start(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    static bool is_name_char(char c)
    {
        return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    void skip_space()
    {
        while (pos_ < text_.size() && is_space(text_[pos_])) {
            ++pos_;
        }
    }

    // White space and comments outside the root.
    bool misc()
    {
        for (;;) {
            skip_space();
            if (!starts("<!--")) {
                return true;
            }
            if (!comment()) {
                return false;
            }
        }
    }

    bool comment()
    {
        const std::size_t end = text_.find("--", pos_ + 4);
        if (end == std::string_view::npos || text_.substr(end, 3) != "-->") {
            return fail_bool("bad comment");
        }
        pos_ = end + 3;
        return true;
    }

    bool name(std::string& out)
    {
        if (pos_ >= text_.size() || !is_name_start(text_[pos_])) {
            return fail_bool("name expected");
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && is_name_char(text_[pos_])) {
            ++pos_;
        }
        out = std::string(text_.substr(start, pos_ - start));
        return true;
    }

    // Character data up to `stop`, with references replaced.
    bool characters(char stop, std::string& out)
    {
        while (pos_ < text_.size() && text_[pos_] != stop) {
            const char c = text_[pos_];
            if (c == '<' || (stop == '<' && starts("]]>"))) {
                return fail_bool("raw '<' or ']]>'");
            }
            if (c != '&') {
                out += c;
                ++pos_;
                continue;
            }
            const std::size_t end = text_.find(';', pos_);
            if (end == std::string_view::npos) {
                return fail_bool("unterminated reference");
            }
            const std::string_view ref = text_.substr(pos_ + 1, end - pos_ - 1);
            if (ref == "amp") {
                out += '&';
            } else if (ref == "lt") {
                out += '<';
            } else if (ref == "gt") {
                out += '>';
            } else if (ref == "quot") {
                out += '"';
            } else if (ref == "apos") {
                out += '\'';
            } else if (ref.size() > 1 && ref[0] == '#') {
                const bool hex = ref[1] == 'x';
                const std::string_view digits = ref.substr(hex ? 2 : 1);
                if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                                          std::string_view::npos) {
                    return fail_bool("bad character reference");
                }
                out += '?';  // the character itself is not needed here
            } else {
                return fail_bool("unknown entity &" + std::string(ref) + ";");
            }
            pos_ = end + 1;
        }
        return true;
    }

    bool element(XmlElement& out)
    {
        ++pos_;  // '<'
        if (!name(out.name)) {
            return false;
        }
        for (;;) {
            const std::size_t before = pos_;
            skip_space();
            if (starts("/>")) {
                pos_ += 2;
                return true;
            }
            if (starts(">")) {
                ++pos_;
                break;
            }
            if (pos_ == before) {
                return fail_bool("space expected before an attribute");
            }
            std::string key;
            if (!name(key)) {
                return false;
            }
            if (out.attribute(key) != nullptr) {
                return fail_bool("repeated attribute " + key);
            }
            skip_space();
            if (!starts("=")) {
                return fail_bool("'=' expected");
            }
            ++pos_;
            skip_space();
            if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\'')) {
                return fail_bool("quoted value expected");
            }
            const char quote = text_[pos_++];
            std::string value;
            if (!characters(quote, value)) {
                return false;
            }
            if (pos_ >= text_.size()) {
                return fail_bool("unterminated value");
            }
            ++pos_;
            out.attributes.emplace_back(std::move(key), std::move(value));
        }
        // Content up to the matching end tag.
        for (;;) {
            if (!characters('<', out.text)) {
                return false;
            }
            if (pos_ >= text_.size()) {
                return fail_bool("no end tag for <" + out.name + ">");
            }
            if (starts("</")) {
                pos_ += 2;
                std::string end_name;
                if (!name(end_name)) {
                    return false;
                }
                if (end_name != out.name) {
                    return fail_bool("</" + end_name + "> closes <" + out.name + ">");
                }
                skip_space();
                if (!starts(">")) {
                    return fail_bool("'>' expected");
                }
                ++pos_;
                return true;
            }
            if (starts("<!--")) {
                if (!comment()) {
                    return false;
                }
                continue;
            }
            if (starts("<!") || starts("<?")) {
                return fail_bool("DTD, CDATA or processing instruction");
            }
            XmlElement child;
            if (!element(child)) {
                return false;
            }
            out.children.push_back(std::move(child));
        }
    }

    std::string owned_;
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};
