// The search for a curve inside the composites and offsets that a curve is built of.

#include "regions/ZuCurveReach.h"

#include "WyArray.h"
#include "Zu.h"
#include "ZuImpCompositeCurve3d.h"
#include "ZuImpOffsetCurve3d.h"

namespace {

// The most curves one search looks at; a curve listed many times in nested composites is
// counted each time it is met.
const long kMaxVisits = 1L << 20;

} // namespace

bool zuiCurveReaches(const ZuImpCurve3d& from, const ZuImpCurve3d& target) {
    if (&from == &target)
        return true;
    const bool composite = from.isKindOf(Zu::kCompositeCurve3d, 0) != 0;
    if (!composite && !from.isKindOf(Zu::kOffsetCurve3d, 0))
        return false;
    // The curves still to look into, without recursion, so that deep nests cannot exhaust the
    // stack.
    WyArray<const ZuImpCurve3d*> open(0, 8);
    if (open.append(&from) < 0)
        return true;
    long visits = 0;
    while (open.length() > 0) {
        const ZuImpCurve3d* c = open[open.length() - 1];
        open.setLogicalLength(open.length() - 1);
        if (c == &target)
            return true;
        if (++visits > kMaxVisits)
            return true;
        if (c->isKindOf(Zu::kCompositeCurve3d, 0)) {
            const ZuImpCompositeCurve3d* k = static_cast<const ZuImpCompositeCurve3d*>(c);
            for (int i = 0; const ZuImpCurve3d* m = k->curve(i); ++i)
                if (m->isKindOf(Zu::kCompositeCurve3d, 0) || m->isKindOf(Zu::kOffsetCurve3d, 0) ||
                    m == &target)
                    if (open.append(m) < 0)
                        return true;
        } else if (c->isKindOf(Zu::kOffsetCurve3d, 0)) {
            const ZuImpCurve3d* base = static_cast<const ZuImpOffsetCurve3d*>(c)->curve();
            if (base && open.append(base) < 0)
                return true;
        }
    }
    return false;
}
