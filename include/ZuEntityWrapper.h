#ifndef ZU_ENTITYWRAPPER_H
#define ZU_ENTITYWRAPPER_H

#include "Zu.h"
#include "ZuAllocated.h"
#include "ZuExport.h"

class ZuImpEntity3d;
template <class Imp> class ZuWrapperImp;

// The two words of every public entity class, the 2D and the 3D ones alike: the implementation
// and the ownership word, and the rules that pair them. Public classes have no virtual
// operations; each one forwards to a virtual operation of its implementation. A wrapper whose
// implementation could not be allocated answers as an empty entity of its kind: queries give
// their neutral results, and setters and transformations change nothing.
class ZU_EXPORT ZuEntityWrapper : public ZuAllocated {
public:
    enum Ownership {
        kApiOwnsImp = 37,    // the wrapper deletes the implementation in its destructor
        kApiBorrowsImp = -37 // it borrows it, or the implementation owns the wrapper
    };

    // The library's deletion of a heap wrapper: the destructor, then the block goes back
    // through ZuContext::gFreeMem.
    static void deleteApiObj(ZuEntityWrapper* api);

protected:
    ZuEntityWrapper() noexcept : impObj(nullptr), ownership(kApiOwnsImp) {}
    // Pairs the wrapper with imp, owning or borrowing it, and records the back pointer and the
    // code of the public class (negated for a 2D wrapper).
    ZuEntityWrapper(ZuImpEntity3d* imp, int owns, bool is2d) noexcept;
    // A wrapper owning a copy of the source's implementation, with the source's code.
    ZuEntityWrapper(const ZuEntityWrapper& src, bool is2d) noexcept;
    // The one destructor of every public entity class: an owning wrapper deletes its
    // implementation; any wrapper clears the implementation's back pointer to itself.
    ~ZuEntityWrapper();

    // Takes a copy of the source's implementation, then lets go of the old one. When the copy
    // cannot be made the wrapper stays as it was.
    void assign(const ZuEntityWrapper& src, bool is2d);

    ZuImpEntity3d* impObj;
    int ownership;

private:
    friend class ZuImpEntity3d;
    template <class Imp> friend class ZuWrapperImp; // the library's one way to the implementation

    ZuEntityWrapper(const ZuEntityWrapper&) = delete;
    ZuEntityWrapper& operator=(const ZuEntityWrapper&) = delete;

    static Zu::EntityId codeFor(Zu::EntityId code, bool is2d);
};

#endif
