#pragma once
// The one registered implementation of an interface T (the main window as
// the layers below the windows see it): Current() answers it, or
// null, and never makes one; a later registration replaces an earlier one.
// T derives from Registration<T> and unregisters itself in its destructor.

template <typename T> class Registration
{
public:
    // The registered object, or null.
    static T* Current() { return sCurrent; }
    // Registers object; a later registration replaces an earlier one.
    static void Register(T* object) { sCurrent = object; }
    // Removes the registration when it is object's.
    static void Unregister(T* object)
    {
        if (sCurrent == object)
            sCurrent = nullptr;
    }

protected:
    Registration() = default;
    ~Registration() = default;

private:
    static inline T* sCurrent = nullptr;
};
