// The kit's counted pointer: copies share one object and one heap counter, and the last copy to
// go deletes both. The count is a plain int: one thread only.
#pragma once

namespace fund {
namespace memory {

template <int option>
class counter {
public:
    explicit counter(int initial) : count(initial) {}
    virtual ~counter() = default;
    int count;
};

template <class T, int option1, int option2>
class _shared_baseptr {
public:
    struct _ptr_data {
        T* object;
        counter<0>* count;
    };

    virtual ~_shared_baseptr() = default;

protected:
    _ptr_data data_{nullptr, nullptr};
};

}  // namespace memory

template <class T, class Base = memory::_shared_baseptr<T, 0, 0>>
class stshared_ptr : public Base {
public:
    // Even a pointer to nothing gets its counter, so its copies are counted too.
    explicit stshared_ptr(T* object = nullptr)
    {
        this->data_.object = object;
        this->data_.count = new memory::counter<0>(1);
    }
    stshared_ptr(const stshared_ptr& other)
    {
        this->data_ = other.data_;
        if (this->data_.count)
            ++this->data_.count->count;
    }
    stshared_ptr& operator=(const stshared_ptr& other)
    {
        if (&other == this)
            return *this;
        release();
        this->data_ = other.data_;
        if (this->data_.count)
            ++this->data_.count->count;
        return *this;
    }
    ~stshared_ptr() override { release(); }

    T* get() const { return this->data_.object; }
    T* operator->() const { return this->data_.object; }
    T& operator*() const { return *this->data_.object; }
    explicit operator bool() const { return this->data_.object != nullptr; }
    int use_count() const { return this->data_.count ? this->data_.count->count : 0; }

private:
    // Kept out of line: inlined into two copies that share one counter, GCC cannot see that the
    // count stays above zero while a copy holds it, and takes the other copy's use for a use
    // after free.
    [[gnu::noinline]] void release()
    {
        T* object = this->data_.object;
        memory::counter<0>* count = this->data_.count;
        this->data_.object = nullptr;
        this->data_.count = nullptr;
        if (count && --count->count <= 0) {
            delete object;
            delete count;
        }
    }
};

}  // namespace fund
