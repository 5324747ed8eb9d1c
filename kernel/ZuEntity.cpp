// The wrapper rules shared by every public entity class, and the two roots that carry them.

#include <cstdlib>

#include "ZuContext.h"
#include "ZuEntity2d.h"
#include "ZuEntity3d.h"
#include "ZuEntityWrapper.h"
#include "ZuImpEntity3d.h"
#include "ZuMatrix2d.h"
#include "ZuMatrix3d.h"
#include "ZuPoint2d.h"
#include "ZuPoint3d.h"
#include "ZuVector2d.h"
#include "ZuVector3d.h"
#include "kernel/ZuEntityLift.h"
#include "kernel/ZuWrapperImp.h"

// ---------------------------------------------------------------------------------------------
// Pairing rules

Zu::EntityId ZuEntityWrapper::codeFor(Zu::EntityId code, bool is2d) {
    // Forcing the sign instead of flipping it makes this safe to repeat: 5 and -5 both give -5 for
    // a 2D wrapper. For a 3D wrapper the code passes through unchanged, sign included.
    return is2d ? static_cast<Zu::EntityId>(-std::abs(static_cast<int>(code))) : code;
}

// Ownership runs one way only: with owns set, the wrapper destroys the implementation; with owns
// zero, the implementation is told that it owns the wrapper. A null implementation gives an empty
// wrapper, with nothing attached.
ZuEntityWrapper::ZuEntityWrapper(ZuImpEntity3d* imp, int owns, bool is2d) noexcept
    : impObj(imp), ownership(owns ? kApiOwnsImp : kApiBorrowsImp) {
    if (imp)
        imp->attachApiObj(this, !owns, codeFor(imp->type(1), is2d));
}

// The new wrapper owns its copy even when the source only borrows its implementation. An empty
// source, or a copy that is refused, leaves this wrapper empty; copyOf tells these two cases
// apart.
ZuEntityWrapper::ZuEntityWrapper(const ZuEntityWrapper& src, bool is2d) noexcept
    : impObj(nullptr), ownership(kApiOwnsImp) {
    if (!src.impObj)
        return;
    // A copy of an entity is an entity of the same kind.
    impObj = static_cast<ZuImpEntity3d*>(src.impObj->copy());
    // The code comes from the source's stored id, not from asking the copy for its type, and its
    // sign is then set for the root being built.
    if (impObj)
        impObj->attachApiObj(this, false,
                             codeFor(static_cast<Zu::EntityId>(src.impObj->mStoredId), is2d));
}

ZuEntityWrapper::~ZuEntityWrapper() {
    ZuImpEntity3d* imp = impObj;
    // The back link is cut before anything is destroyed, because an implementation that still
    // owned this wrapper would delete it a second time. An implementation whose face is some other
    // wrapper keeps that link.
    if (imp && imp->mApiObj == this) {
        imp->mApiObj = nullptr;
        imp->mApiObjOwned = 0;
    }
    if (ownership > 0) {
        // The members are reset first, so code that runs during the destruction finds no
        // half-destroyed implementation through this wrapper.
        impObj = nullptr;
        ownership = 0;
        ZuImpObject::destroy(imp);
    }
}

// Replaces the implementation with a copy of the source's, in an order that survives a source
// depending on the old one: copy, read the code, detach, attach, and destroy last. Afterwards the
// wrapper owns what it holds, even if it only borrowed before. An empty source empties the target.
void ZuEntityWrapper::assign(const ZuEntityWrapper& src, bool is2d) {
    if (&src == this)
        return;
    // The copy comes first: the source may live only through the implementation that this
    // wrapper is about to let go of.
    ZuImpEntity3d* copy = nullptr;
    if (src.impObj) {
        copy = static_cast<ZuImpEntity3d*>(src.impObj->copy());
        // A refused copy leaves the target exactly as it was, still attached to its old
        // implementation.
        if (!copy)
            return;
    }
    // Read now, since src may be gone once the old implementation is destroyed. Without a source
    // implementation the value is never used.
    const Zu::EntityId code = src.impObj
                                  ? codeFor(static_cast<Zu::EntityId>(src.impObj->mStoredId), is2d)
                                  : Zu::kEntity3d;
    ZuImpEntity3d* old = impObj;
    // Must be saved before ownership is overwritten below, or a borrowed implementation would be
    // destroyed as if it were owned.
    const bool ownedOld = ownership > 0;
    // The old implementation no longer has this wrapper as its face, unless it owns the
    // wrapper: then it still deletes it when it goes.
    if (old && old->mApiObj == this && !old->mApiObjOwned)
        old->mApiObj = nullptr;
    impObj = copy;
    ownership = kApiOwnsImp;
    if (copy)
        copy->attachApiObj(this, false, code);
    // Last step, after which src must not be touched. A borrowed implementation is left to its
    // owner.
    if (ownedOld)
        ZuImpObject::destroy(old);
}

// Runs the destructor by hand and gives the block back to the allocation hook, so the wrapper must
// have come from that hook and never be a stack or member object.
void ZuEntityWrapper::deleteApiObj(ZuEntityWrapper* api) {
    if (!api)
        return;
    api->~ZuEntityWrapper();
    ZuContext::gFreeMem(api);
}

// ---------------------------------------------------------------------------------------------
// The operations both roots share. They take 3D arguments: the 3D root passes its own, the 2D
// root lifts its arguments to z = 0 first. A wrapper without an implementation is an entity of
// its root's kind and nothing more, equal to nothing and on which no point lies.

namespace {

using Entity = ZuWrapperImp<ZuImpEntity3d>;

int kindOf(const ZuEntityWrapper& w, Zu::EntityId id, Zu::EntityId root) {
    const ZuImpEntity3d* imp = Entity::of(w);
    // Without an implementation the match is exact: an empty 2D wrapper answers yes to kEntity2d
    // and no to kEntity3d.
    return imp ? imp->isKindOf(id, 1) : id == root;
}

Zu::EntityId typeOf(const ZuEntityWrapper& w, Zu::EntityId root) {
    const ZuImpEntity3d* imp = Entity::of(w);
    return imp ? imp->type(1) : root;
}

// An empty b gives 0 before a is asked, so two empty wrappers are unequal, and an empty wrapper is
// unequal even to itself.
int equal(const ZuEntityWrapper& a, const ZuEntityWrapper& b, const ZuTol& tol) {
    const ZuImpEntity3d* other = Entity::of(b);
    return other ? Entity::ask(a, [&](auto& e) { return e.isEqualTo(*other, tol); }) : 0;
}

int on(const ZuEntityWrapper& w, const ZuPoint3d& p, const ZuTol& tol) {
    return Entity::ask(w, [&](auto& e) { return e.isOn(p, tol); });
}

void transform(ZuEntityWrapper& w, const ZuMatrix3d& m) {
    Entity::apply(w, [&](auto& e) { e.transformBy(m); });
}

void translate(ZuEntityWrapper& w, const ZuVector3d& v) {
    Entity::apply(w, [&](auto& e) { e.translateBy(v); });
}

void rotate(ZuEntityWrapper& w, double angle, const ZuVector3d& axis, const ZuPoint3d& center) {
    Entity::apply(w, [&](auto& e) { e.rotateBy(angle, axis, center); });
}

void scale(ZuEntityWrapper& w, double factor, const ZuPoint3d& center) {
    Entity::apply(w, [&](auto& e) { e.scaleBy(factor, center); });
}

// A heap wrapper owning a copy of the source's implementation; null when either block is
// refused. The copy of a wrapper without an implementation is another one.
template <class W> W* copyOf(const W& src) {
    W* w = new W(src);
    // An empty copy of a non-empty source means that the implementation's copy was refused, so the
    // wrapper is freed again and the caller sees one kind of failure: null.
    if (w && Entity::of(src) && !Entity::of(*w)) {
        ZuEntityWrapper::deleteApiObj(w);
        return nullptr;
    }
    return w;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZuEntity3d

ZuEntity3d::ZuEntity3d(ZuImpEntity3d& imp, int) noexcept : ZuEntityWrapper(&imp, 0, false) {}

// The pointer overload takes the implementation over. The reference overload, told apart by its
// unused int, only borrows it.
ZuEntity3d::ZuEntity3d(ZuImpEntity3d* imp) noexcept : ZuEntityWrapper(imp, 1, false) {}

ZuEntity3d::ZuEntity3d(const ZuEntity3d& src) : ZuEntityWrapper(src, false) {}

ZuEntity3d& ZuEntity3d::operator=(const ZuEntity3d& src) {
    assign(src, false);
    return *this;
}

int ZuEntity3d::isKindOf(Zu::EntityId id) const {
    return kindOf(*this, id, Zu::kEntity3d);
}

Zu::EntityId ZuEntity3d::type() const {
    return typeOf(*this, Zu::kEntity3d);
}

int ZuEntity3d::isEqualTo(const ZuEntity3d& other, const ZuTol& tol) const {
    return equal(*this, other, tol);
}

// Uses the tolerance in gTol at the time of the call, so the answer can change with it, and a == b
// with b == c does not imply a == c.
int ZuEntity3d::operator==(const ZuEntity3d& other) const {
    return equal(*this, other, ZuContext::gTol);
}

// The exact negation of ==, so comparing an empty wrapper with anything gives 1.
int ZuEntity3d::operator!=(const ZuEntity3d& other) const {
    return equal(*this, other, ZuContext::gTol) ? 0 : 1;
}

int ZuEntity3d::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    return on(*this, p, tol);
}

ZuEntity3d& ZuEntity3d::transformBy(const ZuMatrix3d& m) {
    transform(*this, m);
    return *this;
}

ZuEntity3d& ZuEntity3d::translateBy(const ZuVector3d& v) {
    translate(*this, v);
    return *this;
}

ZuEntity3d& ZuEntity3d::rotateBy(double angle, const ZuVector3d& axis, const ZuPoint3d& center) {
    rotate(*this, angle, axis, center);
    return *this;
}

ZuEntity3d& ZuEntity3d::scaleBy(double factor, const ZuPoint3d& center) {
    scale(*this, factor, center);
    return *this;
}

// The result is a wrapper of the root class; the specific kind lives on in the copied
// implementation.
ZuEntity3d* ZuEntity3d::copy() const {
    return copyOf(*this);
}

ZuEntity3d* ZuEntity3d::newEntity3d(ZuImpEntity3d* imp) const {
    return new ZuEntity3d(imp);
}

ZuEntity3d* ZuEntity3d::newEntity3d(ZuImpEntity3d& imp, int) const {
    return new ZuEntity3d(imp, 0);
}

// Wraps the same implementation as a 2D entity: no coordinates are changed, only the code it is
// attached with becomes negative.
ZuEntity2d* ZuEntity3d::newEntity2d(ZuImpEntity3d* imp) const {
    return new ZuEntity2d(imp);
}

// ---------------------------------------------------------------------------------------------
// ZuEntity2d

ZuEntity2d::ZuEntity2d(ZuImpEntity3d& imp, int) noexcept : ZuEntityWrapper(&imp, 0, true) {}

// Same ownership rules as the 3D root; the true flag is what makes the attached code negative.
ZuEntity2d::ZuEntity2d(ZuImpEntity3d* imp) noexcept : ZuEntityWrapper(imp, 1, true) {}

ZuEntity2d::ZuEntity2d(const ZuEntity2d& src) : ZuEntityWrapper(src, true) {}

ZuEntity2d& ZuEntity2d::operator=(const ZuEntity2d& src) {
    assign(src, true);
    return *this;
}

int ZuEntity2d::isKindOf(Zu::EntityId id) const {
    return kindOf(*this, id, Zu::kEntity2d);
}

Zu::EntityId ZuEntity2d::type() const {
    return typeOf(*this, Zu::kEntity2d);
}

int ZuEntity2d::isEqualTo(const ZuEntity2d& other, const ZuTol& tol) const {
    return equal(*this, other, tol);
}

int ZuEntity2d::operator==(const ZuEntity2d& other) const {
    return equal(*this, other, ZuContext::gTol);
}

int ZuEntity2d::operator!=(const ZuEntity2d& other) const {
    return equal(*this, other, ZuContext::gTol) ? 0 : 1;
}

int ZuEntity2d::isOn(const ZuPoint2d& p, const ZuTol& tol) const {
    return on(*this, zuiTo3d(p), tol);
}

// The lifted matrix maps z = 0 onto itself, so the 3D implementation stays in the plane.
ZuEntity2d& ZuEntity2d::transformBy(const ZuMatrix2d& m) {
    transform(*this, zuiTo3d(m));
    return *this;
}

ZuEntity2d& ZuEntity2d::translateBy(const ZuVector2d& v) {
    translate(*this, zuiTo3d(v));
    return *this;
}

// Turning about the z axis through a centre at z = 0 is the planar rotation and moves nothing out
// of the plane.
ZuEntity2d& ZuEntity2d::rotateBy(double angle, const ZuPoint2d& center) {
    rotate(*this, angle, ZuVector3d::kZAxis, zuiTo3d(center));
    return *this;
}

// The centre is lifted to z = 0, so scaling about it leaves z = 0 in place for any factor.
ZuEntity2d& ZuEntity2d::scaleBy(double factor, const ZuPoint2d& center) {
    scale(*this, factor, zuiTo3d(center));
    return *this;
}

ZuEntity2d* ZuEntity2d::copy() const {
    return copyOf(*this);
}

ZuEntity2d* ZuEntity2d::newEntity2d(ZuImpEntity3d* imp) const {
    return new ZuEntity2d(imp);
}

ZuEntity2d* ZuEntity2d::newEntity2d(ZuImpEntity3d& imp, int) const {
    return new ZuEntity2d(imp, 0);
}
