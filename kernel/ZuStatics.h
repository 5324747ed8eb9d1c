#ifndef ZU_KERNEL_ZUSTATICS_H
#define ZU_KERNEL_ZUSTATICS_H

class ZuEntityWrapper;
class ZuImpObject;

// True for the implementations of the library's constant lines and planes, public and twins.
// They are shared by every thread and never change: nothing links to one (a point placed on one
// refers to it without a link, a query on one computes without caching) and nothing records
// anything in one, so that using them never writes to shared data.
bool zuiIsLibraryConstant(const ZuImpObject& obj);

// The number of those constants, and the place of obj among them, 0 .. count - 1; -1 for any
// other object.
enum { kZuLibraryConstantCount = 14 };
int zuiLibraryConstantIndex(const ZuImpObject& obj);

// True for the public constant wrappers (the axis lines and the coordinate planes): the only
// faces that a constant takes, once, while the library is loaded.
bool zuiIsLibraryConstantFace(const ZuEntityWrapper* api);

#endif
