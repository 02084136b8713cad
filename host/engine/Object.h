#pragma once

#include <memory>
#include <stdexcept>

namespace host {

// Base of everything the engine can destroy. Each object carries a life
// token; weak handles watch it, so a handle to a destroyed object reads as
// absent instead of dangling.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::shared_ptr<const void>& LifeToken() const { return _life; }

private:
    std::shared_ptr<const void> _life = std::make_shared<char>(0);
};

// A weak handle to an engine object: Get() is null once the object is gone.
template<class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) { }
    Ref(T* object)
        : _object(object)
    {
        if (object != nullptr) {
            _life = object->LifeToken();
        }
    }
    Ref(T& object)
        : Ref(&object)
    {
    }
    template<class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _object(other.Get())
    {
        if (_object != nullptr) {
            _life = _object->LifeToken();
        }
    }

    T* Get() const { return _life.expired() ? nullptr : _object; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset()
    {
        _object = nullptr;
        _life.reset();
    }

    // Two handles are equal when both are absent or both name the same live object.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T& Checked() const
    {
        T* object = Get();
        if (object == nullptr) {
            throw std::logic_error("access to a destroyed or missing object");
        }
        return *object;
    }

    T* _object = nullptr;
    std::weak_ptr<const void> _life;
};

} // namespace host
