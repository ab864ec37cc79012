// Base of the GDI wrappers: a wrapper that owns its handle (t_bManaged) cannot be copied, one that
// only wraps a handle can.
#pragma once

namespace WTL {

template <bool t_bManaged>
class CGdiOwnership {
};

template <>
class CGdiOwnership<true> {
public:
    CGdiOwnership() = default;
    CGdiOwnership(const CGdiOwnership&) = delete;
    CGdiOwnership& operator=(const CGdiOwnership&) = delete;
};

}  // namespace WTL
