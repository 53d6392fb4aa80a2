// A growable list indexed from 0 whose element access is checked: an index
// outside the list raises "Subscript out of range" instead of crashing.
#pragma once
#include <cstdint>
#include <vector>

#include "QxError.h"

namespace quendrix {

template <class T>
class DynList : public std::vector<T> {
public:
    using Base = std::vector<T>;
    using Base::Base;
    DynList() = default;
    DynList(const Base& v) : Base(v) {}

    T& operator[](int64_t i) {
        if (i < 0 || i >= static_cast<int64_t>(Base::size())) RaiseError(ErrSubscript);
        return Base::operator[](static_cast<size_t>(i));
    }
    const T& operator[](int64_t i) const {
        if (i < 0 || i >= static_cast<int64_t>(Base::size())) RaiseError(ErrSubscript);
        return Base::operator[](static_cast<size_t>(i));
    }

    // Highest index; -1 for an empty list.
    int32_t UBound() const { return static_cast<int32_t>(Base::size()) - 1; }
    int32_t Count() const { return static_cast<int32_t>(Base::size()); }

    // Re-dimension to 0 .. highest, every element created afresh.
    void ReDim(int64_t highest) {
        if (highest < -1) RaiseError(ErrSubscript);
        Base::clear();
        Base::resize(static_cast<size_t>(highest + 1));
    }
    // Re-dimension to 0 .. highest keeping the contents that still fit.
    void ReDimPreserve(int64_t highest) {
        if (highest < -1) RaiseError(ErrSubscript);
        Base::resize(static_cast<size_t>(highest + 1));
    }
};

}  // namespace quendrix
