#pragma once

// One process-wide instance of T, made on first use and released by kill().
// No locking: every singleton is first made on the GUI thread.
template <class T>
class NySingleton
{
public:
    static T* instance()
    {
        if (!pointer)
            pointer = new T;
        return pointer;
    }

    static void kill()
    {
        if (pointer) {
            delete pointer;
            pointer = nullptr;
        }
    }

    // True while an instance lives; never creates one.
    static bool exists() { return pointer != nullptr; }

protected:
    static inline T* pointer = nullptr;
};
