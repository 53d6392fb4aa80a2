// A tagged value as the project file stores it: the tag travels with the value.
#pragma once
#include <cstdint>
#include <variant>
#include <vector>

namespace quendrix {

// Holds nothing, a 16-bit integer, a list of 32-bit integers or a list of further tagged values.
// The alternative it holds decides the tag that GetTag reports.
class TaggedValue {
public:
    // Tags as written to the project file.
    enum Tag : int16_t { TagEmpty = 0, TagInt16 = 2, TagInt32List = 8195, TagValueList = 8204 };

    TaggedValue() = default;
    static TaggedValue Int16(int16_t v) { TaggedValue t; t.value_ = v; return t; }
    static TaggedValue Int32List(std::vector<int32_t> v) { TaggedValue t; t.value_ = std::move(v); return t; }
    static TaggedValue ValueList(std::vector<TaggedValue> v) { TaggedValue t; t.value_ = std::move(v); return t; }

    // The cases follow the order of the variant's alternatives. Index 0, the monostate of a
    // default-built value, reports TagEmpty.
    Tag GetTag() const {
        switch (value_.index()) {
        case 1: return TagInt16;
        case 2: return TagInt32List;
        case 3: return TagValueList;
        default: return TagEmpty;
        }
    }
    // Each As accessor throws std::bad_variant_access when another alternative is held, so check
    // GetTag before calling one.
    int16_t AsInt16() const { return std::get<int16_t>(value_); }
    const std::vector<int32_t>& AsInt32List() const { return std::get<std::vector<int32_t>>(value_); }
    const std::vector<TaggedValue>& AsValueList() const { return std::get<std::vector<TaggedValue>>(value_); }
    // Compares which alternative is held and its contents, nested lists element by element.
    bool operator==(const TaggedValue& o) const { return value_ == o.value_; }

private:
    std::variant<std::monostate, int16_t, std::vector<int32_t>, std::vector<TaggedValue>> value_;
};

}  // namespace quendrix
