#ifndef ZU_PLATFORM_ZUADDRESSSPACE_H
#define ZU_PLATFORM_ZUADDRESSSPACE_H

// Where an address lies in the process, as far as the library must tell a block that it may
// release from storage that is not its to release. This is the only place that asks the system
// about the threads' stacks and the loaded images.

// 1 when p lies on the calling thread's stack (the address sanitizer's frames of that thread
// included), 0 when it does not, -1 when the stack's bounds cannot be found.
int zuiIsOnThreadStack(const void* p) noexcept;

// Whether p lies in a writable segment of an image loaded in the process: the static storage of
// the program or of one of its shared libraries.
bool zuiIsInLoadedImage(const void* p) noexcept;

#endif
