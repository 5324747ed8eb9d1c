#ifndef ZU_CONTEXT_H
#define ZU_CONTEXT_H

#include <cstddef>

#include "ZuExport.h"
#include "ZuTol.h"

class ZuVector3d;

// The process-wide settings: the default tolerance and the replaceable hooks. The host may swap
// any of them; the library reads each one when it uses it, and writes none.
class ZU_EXPORT ZuContext {
public:
    typedef void* (*AllocMemFunc)(std::size_t bytes);
    typedef void (*FreeMemFunc)(void* block);
    typedef void (*ErrorFunc)();
    typedef void (*OrthoVectorFunc)(const ZuVector3d& v, ZuVector3d& result);

    ZuContext() = default;
    ZuContext(const ZuContext&) = default;
    // All data is static: assigning one context to another changes nothing.
    ZuContext& operator=(const ZuContext&) { return *this; }

    static ZuTol gTol;
    static AllocMemFunc gAllocMem;
    static FreeMemFunc gFreeMem;
    static ErrorFunc gErrorFunc;
    static OrthoVectorFunc gOrthoVector;
};

ZU_EXPORT void* zuiDefaultAllocMem(std::size_t bytes);
ZU_EXPORT void zuiDefaultFreeMem(void* block);
ZU_EXPORT void zuiDefaultErrorFunc();
ZU_EXPORT void zuiDefaultOrthoVector(const ZuVector3d& v, ZuVector3d& result);

#endif
