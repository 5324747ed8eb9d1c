#include "ZuContext.h"

#include <cstdlib>

void* zuiDefaultAllocMem(std::size_t bytes) {
    return std::malloc(bytes);
}

void zuiDefaultFreeMem(void* block) {
    std::free(block);
}

void zuiDefaultErrorFunc() {}

// Constant-initialised, so they hold their values before any static constructor runs.
ZuTol ZuContext::gTol;
ZuContext::AllocMemFunc ZuContext::gAllocMem = &zuiDefaultAllocMem;
ZuContext::FreeMemFunc ZuContext::gFreeMem = &zuiDefaultFreeMem;
ZuContext::ErrorFunc ZuContext::gErrorFunc = &zuiDefaultErrorFunc;
ZuContext::OrthoVectorFunc ZuContext::gOrthoVector = &zuiDefaultOrthoVector;
