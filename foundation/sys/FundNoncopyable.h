// Base of the maker's classes that own a handle and must not be copied.
#pragma once

namespace fund {

class noncopyable {
public:
    noncopyable(const noncopyable&) = delete;
    noncopyable& operator=(const noncopyable&) = delete;

protected:
    noncopyable() = default;
    virtual ~noncopyable() = default;
};

}  // namespace fund
