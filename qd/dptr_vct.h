// The control library's growable array of fixed-size elements.
#pragma once

#include "qd/file_utils.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

template <class T>
class Dptr_vct {
    static_assert(std::is_trivially_copyable_v<T>, "Dptr_vct moves its elements bytewise");

public:
    using Compare = int (*)(const void* a, const void* b);

    T* items = nullptr;
    int count = 0;
    int capacity = 0;
    int growth_step = 1;
    int reserved = 0;
    Compare compare = nullptr;  // of the last sort

    // A growth step of 0 counts as 1.
    explicit Dptr_vct(int step = 1) : growth_step(step > 0 ? step : 1) {}
    Dptr_vct(const Dptr_vct&) = delete;
    Dptr_vct& operator=(const Dptr_vct&) = delete;
    ~Dptr_vct() { std::free(items); }

    // Appends the element, growing by twice the count (by the step when
    // empty); returns the new count.
    int push(const T& element)
    {
        if (count >= capacity)
            grow(count > 0 ? 2 * count : growth_step);
        items[count] = element;
        return ++count;
    }

    // Adds n zero-filled slots.
    void grow(int n)
    {
        if (n < 1)
            return;
        int new_capacity = capacity + n;
        void* block = std::realloc(items, static_cast<std::size_t>(new_capacity) * sizeof(T));
        if (!block)
            qd_out_of_memory();
        items = static_cast<T*>(block);
        std::memset(static_cast<void*>(items + capacity), 0, static_cast<std::size_t>(n) * sizeof(T));
        capacity = new_capacity;
    }

    // Unstable quicksort; compare answers negative, zero or positive.
    void sort(Compare compare_function)
    {
        compare = compare_function;
        if (compare && count > 1)
            std::qsort(items, static_cast<std::size_t>(count), sizeof(T), compare);
    }

    void clear()
    {
        std::free(items);
        items = nullptr;
        count = 0;
        capacity = 0;
        reserved = 0;
    }

    T& operator[](int index) { return items[index]; }
    const T& operator[](int index) const { return items[index]; }
};
