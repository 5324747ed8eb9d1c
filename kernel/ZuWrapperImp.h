#ifndef ZU_KERNEL_WRAPPERIMP_H
#define ZU_KERNEL_WRAPPERIMP_H

#include <type_traits>
#include <utility>

#include "ZuEntityWrapper.h"

// The one way a public wrapper reaches an implementation: its own, or that of a wrapper it is
// given as an argument. Imp is the implementation class that the wrapper's class stands for;
// the cast is not checked.
//
// A wrapper may hold no implementation: the allocation hook refused the block, or the
// implementation went first. Such a wrapper is an empty entity of its kind, and every path
// below keeps clear of the null pointer:
//
//   of(w)         the implementation, or null. Use it where a member needs more than one call
//                 or a reference result.
//   ask(w, op)    a query: op(imp), or without an implementation the value-initialised result
//                 (0, null, the origin, the zero vector). op does not run then, so any
//                 out-parameter keeps what the caller put in it; a forwarder whose query fills
//                 an array empties it first, so that an empty entity hands back no elements.
//   apply(w, op)  a setter or transformation: op(imp) when there is an implementation, and w
//                 in any case, for chaining. Without an implementation nothing changes.
//
// A wrapper given as an argument without an implementation is treated alike: the member tests
// of(arg) first and, when it is null, answers as ask() would and changes nothing.
//
// The implementation handed to op is const exactly when w is, so a const member reaches only
// the const operations. All of it is inline: a forwarder costs one test of the pointer on top
// of the implementation's own virtual call.
//
//     int ZuSplineEnt3d::degree() const {
//         return Spline::ask(*this, [](auto& s) { return s.degree(); });
//     }
//     ZuPoint2d ZuSplineEnt2d::startPoint() const {
//         return zuiTo2d(Spline::ask(*this, [](auto& s) { return s.startPoint(); }));
//     }
template <class Imp> class ZuWrapperImp {
public:
    template <class W> using Target = std::conditional_t<std::is_const<W>::value, const Imp, Imp>;

    template <class W> static Target<W>* of(W& w) noexcept {
        return static_cast<Target<W>*>(static_cast<const ZuEntityWrapper&>(w).impObj);
    }

    template <class W, class Op> static auto ask(W& w, Op&& op) {
        using Result = decltype(op(std::declval<Target<W>&>()));
        static_assert(!std::is_reference<Result>::value,
                      "a reference result has no empty answer: go through of()");
        Target<W>* imp = of(w);
        if (__builtin_expect(imp != nullptr, 1))
            return op(*imp);
        return Result();
    }

    template <class W, class Op> static W& apply(W& w, Op&& op) {
        static_assert(!std::is_const<W>::value, "a change needs a wrapper that may change");
        if (Imp* imp = of(w))
            op(*imp);
        return w;
    }
};

#endif
