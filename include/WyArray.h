#ifndef WY_ARRAY_H
#define WY_ARRAY_H

#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "ZuContext.h"

// Element types whose construction may allocate (and so fail) provide an overload found by
// argument-dependent lookup; the array then refuses to keep a slot or temporary that is not
// sound. Everything else is always sound.
template <class T> inline bool zuiIsSoundArrayElement(const T&) {
    return true;
}

// Moves elements as raw bytes: for the plain value types.
template <class T> class WyArrayMemCopyReallocator {
public:
    static_assert(std::is_trivially_copyable<T>::value,
                  "raw-byte moves need a trivially copyable element type");

    // Slots that receive copied bytes need no construction of their own.
    static constexpr bool kCopiesIntoRawSlots = true;

    // dst and src do not overlap.
    static void copy(T* dst, const T* src, int n) {
        if (n > 0)
            std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src),
                        static_cast<std::size_t>(n) * sizeof(T));
    }
    // Within one buffer; the ranges may overlap.
    static void move(T* dst, const T* src, int n) {
        if (n > 0)
            std::memmove(static_cast<void*>(dst), static_cast<const void*>(src),
                         static_cast<std::size_t>(n) * sizeof(T));
    }
};

// Copies elements one by one with T's own assignment: for element types that own resources.
template <class T> class WyArrayObjectCopyReallocator {
public:
    // Assignment needs a constructed target.
    static constexpr bool kCopiesIntoRawSlots = false;

    static void copy(T* dst, const T* src, int n) {
        for (int i = 0; i < n; ++i)
            dst[i] = src[i];
    }
    static void move(T* dst, const T* src, int n) {
        if (dst < src) {
            for (int i = 0; i < n; ++i)
                dst[i] = src[i];
        } else {
            for (int i = n - 1; i >= 0; --i)
                dst[i] = src[i];
        }
    }
};

// The host family's growable array: a buffer of physicalLength default-constructed slots of which
// the first logicalLength are in use. The buffer comes from ZuContext::gAllocMem and goes back
// through ZuContext::gFreeMem. Indices are the caller's to keep in range (checked only by debug
// assertions). An operation whose allocation fails leaves the array as it was.
//
// Growth doubles a small array but adds at most 64 KiB worth of slots per step (and at least
// growLength) to a large one, and every step copies the whole buffer: appending one element at
// a time past that size costs time quadratic in the count (a million 3D points, about 370 steps
// copying up to 24 MB each). A caller that knows how many elements will come gives the array
// room for them first (setPhysicalLength, or setLogicalLength and assignment by index), or
// appends another array in one step; one that does not know can raise growLength to a share of
// the expected size.
template <class T, class R = WyArrayMemCopyReallocator<T>> class WyArray {
public:
    WyArray() : mBuffer(nullptr), mPhysicalLength(0), mLogicalLength(0), mGrowLength(8) {}
    explicit WyArray(int physicalLength, int growLength = 8)
        : mBuffer(nullptr), mPhysicalLength(0), mLogicalLength(0), mGrowLength(growLength) {
        if (physicalLength > 0) {
            mBuffer = newBuffer(physicalLength);
            if (mBuffer)
                mPhysicalLength = physicalLength;
        }
    }
    WyArray(const WyArray& src)
        : mBuffer(nullptr), mPhysicalLength(0), mLogicalLength(0), mGrowLength(src.mGrowLength) {
        if (src.mPhysicalLength > 0) {
            mBuffer = newBuffer(src.mPhysicalLength, src.mLogicalLength);
            if (mBuffer) {
                mPhysicalLength = src.mPhysicalLength;
                mLogicalLength = src.mLogicalLength;
                R::copy(mBuffer, src.mBuffer, mLogicalLength);
            }
        }
    }
    ~WyArray() { deleteBuffer(mBuffer, mPhysicalLength); }

    // The buffer is replaced only when too small, by one of exactly the source's length; the
    // grow length stays this array's own and the buffer never shrinks.
    WyArray& operator=(const WyArray& src) {
        if (this == &src)
            return *this;
        if (mPhysicalLength < src.mLogicalLength) {
            T* fresh = newBuffer(src.mLogicalLength, src.mLogicalLength);
            if (!fresh)
                return *this;
            deleteBuffer(mBuffer, mPhysicalLength);
            mBuffer = fresh;
            mPhysicalLength = src.mLogicalLength;
        }
        mLogicalLength = src.mLogicalLength;
        R::copy(mBuffer, src.mBuffer, mLogicalLength);
        return *this;
    }

    T& operator[](int i) {
        assert(i >= 0 && i < mPhysicalLength);
        return mBuffer[i];
    }
    const T& operator[](int i) const {
        assert(i >= 0 && i < mPhysicalLength);
        return mBuffer[i];
    }

    int logicalLength() const { return mLogicalLength; }
    int length() const { return mLogicalLength; }
    int physicalLength() const { return mPhysicalLength; }
    int growLength() const { return mGrowLength; }
    T* asArrayPtr() { return mBuffer; }
    const T* asArrayPtr() const { return mBuffer; }

    WyArray& setGrowLength(int n) {
        mGrowLength = n;
        return *this;
    }

    // A negative length counts as 0, as for the logical length.
    WyArray& setPhysicalLength(int n) {
        if (n < 0)
            n = 0;
        if (n == mPhysicalLength)
            return *this;
        replaceBuffer(n);
        return *this;
    }

    WyArray& setLogicalLength(int n) {
        if (n > mPhysicalLength) {
            long long target = static_cast<long long>(mPhysicalLength) + step(mPhysicalLength);
            if (target < n)
                target = n;
            if (!replaceBuffer(clampLength(target)))
                return *this;
        }
        mLogicalLength = n < 0 ? 0 : n;
        return *this;
    }

    WyArray& insertAt(int index, const T& value) {
        assert(index >= 0 && index <= mLogicalLength);
        // The value is copied first: it may be an element of this array, and the buffer may be
        // replaced below.
        const T copy(value);
        if (!zuiIsSoundArrayElement(copy))
            return *this;
        if (mLogicalLength >= mPhysicalLength) {
            if (mLogicalLength == INT_MAX)
                return *this;
            long long target = static_cast<long long>(mLogicalLength) + step(mLogicalLength);
            if (!replaceBuffer(clampLength(target)))
                return *this;
        }
        R::move(mBuffer + index + 1, mBuffer + index, mLogicalLength - index);
        mBuffer[index] = copy;
        ++mLogicalLength;
        return *this;
    }

    // The index of the new element, or -1 when the array could not grow.
    int append(const T& value) {
        const int before = mLogicalLength;
        insertAt(mLogicalLength, value);
        return mLogicalLength > before ? mLogicalLength - 1 : -1;
    }

    // Appending the array to itself doubles its contents: the count is taken before growing.
    WyArray& append(const WyArray& other) {
        const int k = other.mLogicalLength;
        if (k <= 0)
            return *this;
        const long long needed = static_cast<long long>(mLogicalLength) + k;
        if (needed > INT_MAX)
            return *this;
        if (mPhysicalLength < needed) {
            const long long target =
                static_cast<long long>(mLogicalLength) + (mGrowLength > k ? mGrowLength : k);
            if (!replaceBuffer(clampLength(target)))
                return *this;
        }
        R::copy(mBuffer + mLogicalLength, other.mBuffer, k);
        mLogicalLength += k;
        return *this;
    }

    WyArray& removeAt(int index) {
        assert(index >= 0 && (index < mLogicalLength || mLogicalLength == 0));
        if (index < mLogicalLength - 1)
            R::move(mBuffer + index, mBuffer + index + 1, mLogicalLength - index - 1);
        if (mLogicalLength > 0)
            --mLogicalLength;
        return *this;
    }

    WyArray& removeFirst() { return removeAt(0); }

    // Removes start..end inclusive.
    WyArray& removeSubArray(int start, int end) {
        assert(start >= 0 && start <= mLogicalLength && start - 1 <= end);
        if (end >= mLogicalLength - 1) {
            mLogicalLength = start;
            return *this;
        }
        R::move(mBuffer + start, mBuffer + end + 1, mLogicalLength - end - 1);
        mLogicalLength -= end - start + 1;
        return *this;
    }

    WyArray& reverse() {
        if (mLogicalLength < 2)
            return *this;
        // One temporary serves every exchange; an element type that cannot make one is left in
        // its order rather than losing an element.
        T held(mBuffer[0]);
        if (!zuiIsSoundArrayElement(held))
            return *this;
        for (int i = 0; i < mLogicalLength / 2; ++i) {
            const int j = mLogicalLength - 1 - i;
            held = mBuffer[i];
            mBuffer[i] = mBuffer[j];
            mBuffer[j] = held;
        }
        return *this;
    }

private:
    // The most elements that one growth step adds beyond the least growLength: 64 KiB worth.
    static constexpr int growthCap() { return static_cast<int>(65536 / sizeof(T)); }

    // max(growLength, min(length, cap)), and at least one slot, so that a grow length of 0 or
    // less still makes room.
    int step(int length) const {
        int s = length < growthCap() ? length : growthCap();
        if (mGrowLength > s)
            s = mGrowLength;
        return s > 0 ? s : 1;
    }
    static int clampLength(long long n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

    // A block of n default-constructed slots, or null; the first `copied` slots are about to
    // receive elements. A byte count that does not fit a size_t is refused rather than wrapped
    // into a short block.
    static T* newBuffer(int n, int copied = 0) {
        if (n <= 0 || static_cast<std::size_t>(n) > SIZE_MAX / sizeof(T))
            return nullptr;
        void* block = ZuContext::gAllocMem(static_cast<std::size_t>(n) * sizeof(T));
        if (!block)
            return nullptr;
        T* slots = static_cast<T*>(block);
        // A trivial default construction leaves the slot as it is and cannot fail.
        if (!std::is_trivially_default_constructible<T>::value) {
            const int first = R::kCopiesIntoRawSlots ? copied : 0;
            for (int i = first; i < n; ++i)
                ::new (static_cast<void*>(slots + i)) T;
            for (int i = first; i < n; ++i) {
                if (!zuiIsSoundArrayElement(slots[i])) {
                    deleteBuffer(slots, n);
                    return nullptr;
                }
            }
        }
        return slots;
    }
    static void deleteBuffer(T* slots, int n) {
        if (!slots)
            return;
        if (!std::is_trivially_destructible<T>::value) {
            for (int i = 0; i < n; ++i)
                slots[i].~T();
        }
        ZuContext::gFreeMem(slots);
    }

    // Replaces the buffer by one of n slots holding the first min(n, logicalLength) elements.
    // The new block is taken before the old one is released: on failure nothing changes.
    bool replaceBuffer(int n) {
        const int kept = mLogicalLength < n ? mLogicalLength : n;
        T* fresh = nullptr;
        if (n > 0) {
            fresh = newBuffer(n, kept);
            if (!fresh)
                return false;
            R::copy(fresh, mBuffer, kept);
        }
        deleteBuffer(mBuffer, mPhysicalLength);
        mBuffer = fresh;
        mPhysicalLength = n;
        mLogicalLength = kept;
        return true;
    }

    T* mBuffer;
    int mPhysicalLength;
    int mLogicalLength;
    int mGrowLength;
};

#endif
