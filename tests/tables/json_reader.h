#pragma once

// A strict JSON reader (RFC 8259) for tests: what a program reading the
// tool's JSON would accept. No extensions: no trailing commas, comments,
// leading zeros, raw control characters in strings or unpaired surrogates.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object;  // in document order

    // The member named `key` of an object, or nullptr.
    const JsonValue* find(std::string_view key) const
    {
        for (const auto& [name, value] : object) {
            if (name == key) {
                return &value;
            }
        }
        return nullptr;
    }
};

class JsonReader {
public:
    // Keeps its own copy: a temporary may be passed.
    explicit JsonReader(std::string_view text) : owned_(text), text_(owned_) {}

    // The one value that fills the whole text (white space around it
    // allowed), or nullopt with error() saying where it went wrong.
    std::optional<JsonValue> read()
    {
        JsonValue value;
        skip_space();
        if (!value_at(value)) {
            return std::nullopt;
        }
        skip_space();
        if (pos_ != text_.size()) {
            return fail("text after the value");
        }
        return value;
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

    void skip_space()
    {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool literal(std::string_view word)
    {
        if (text_.substr(pos_, word.size()) != word) {
            return fail_bool("bad literal");
        }
        pos_ += word.size();
        return true;
    }

    bool value_at(JsonValue& out)
    {
        if (pos_ >= text_.size()) {
            return fail_bool("end of text where a value should be");
        }
        switch (text_[pos_]) {
        case '{':
            return object_at(out);
        case '[':
            return array_at(out);
        case '"':
            out.kind = JsonValue::Kind::string;
            return string_at(out.string);
        case 't':
            out.kind = JsonValue::Kind::boolean;
            out.boolean = true;
            return literal("true");
        case 'f':
            out.kind = JsonValue::Kind::boolean;
            return literal("false");
        case 'n':
            out.kind = JsonValue::Kind::null;
            return literal("null");
        default:
            out.kind = JsonValue::Kind::number;
            return number_at(out.number);
        }
    }

    bool object_at(JsonValue& out)
    {
        out.kind = JsonValue::Kind::object;
        ++pos_;
        skip_space();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skip_space();
            std::string key;
            if (pos_ >= text_.size() || text_[pos_] != '"' || !string_at(key)) {
                return fail_bool("object key expected");
            }
            skip_space();
            if (pos_ >= text_.size() || text_[pos_] != ':') {
                return fail_bool("':' expected");
            }
            ++pos_;
            skip_space();
            JsonValue value;
            if (!value_at(value)) {
                return false;
            }
            out.object.emplace_back(std::move(key), std::move(value));
            skip_space();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return fail_bool("',' or '}' expected");
        }
    }

    bool array_at(JsonValue& out)
    {
        out.kind = JsonValue::Kind::array;
        ++pos_;
        skip_space();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            skip_space();
            JsonValue value;
            if (!value_at(value)) {
                return false;
            }
            out.array.push_back(std::move(value));
            skip_space();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return fail_bool("',' or ']' expected");
        }
    }

    bool hex4(std::uint32_t& out)
    {
        if (pos_ + 4 > text_.size()) {
            return fail_bool("short \\u escape");
        }
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9') {
                out |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                out |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                out |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return fail_bool("bad hex digit");
            }
        }
        return true;
    }

    static void append_utf8(std::string& out, std::uint32_t cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }

    bool string_at(std::string& out)
    {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return fail_bool("raw control character in a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) {
                break;
            }
            const char e = text_[pos_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!hex4(cp)) {
                    return false;
                }
                if (cp >= 0xdc00 && cp <= 0xdfff) {
                    return fail_bool("unpaired low surrogate");
                }
                if (cp >= 0xd800 && cp <= 0xdbff) {
                    std::uint32_t low = 0;
                    if (text_.substr(pos_, 2) != "\\u") {
                        return fail_bool("unpaired high surrogate");
                    }
                    pos_ += 2;
                    if (!hex4(low) || low < 0xdc00 || low > 0xdfff) {
                        return fail_bool("bad low surrogate");
                    }
                    cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
                }
                append_utf8(out, cp);
                break;
            }
            default:
                return fail_bool("bad escape");
            }
        }
        return fail_bool("unterminated string");
    }

    bool digits()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            ++pos_;
        }
        return pos_ > start;
    }

    bool number_at(double& out)
    {
        const std::size_t start = pos_;
        if (text_[pos_] == '-') {
            ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == '0') {
            ++pos_;
        } else if (!digits()) {
            return fail_bool("not a value");
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!digits()) {
                return fail_bool("digits expected after '.'");
            }
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
                ++pos_;
            }
            if (!digits()) {
                return fail_bool("exponent digits expected");
            }
        }
        const auto result = std::from_chars(text_.data() + start, text_.data() + pos_, out);
        if (result.ec != std::errc() || result.ptr != text_.data() + pos_) {
            return fail_bool("number out of range");
        }
        return true;
    }

    std::string owned_;
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};
