#ifndef ZU_KERNEL_ZUSTATICS_H
#define ZU_KERNEL_ZUSTATICS_H

class ZuImpObject;

// True for the implementations of the library's constant lines and planes, public and twins.
// They are shared by every thread and never change: a point placed on one refers to it without
// a link, so that placing points never writes to shared data.
bool zuiIsLibraryConstant(const ZuImpObject& obj);

#endif
