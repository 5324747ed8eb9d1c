#include "kernel/ZuIntervalCaches.h"

#include "ZuImpObject.h"
#include "ZuLink.h"

void ZuIntervalCaches::markUsed(const ZuImpObject& curve, ZuLink* link) {
    if (link && link->owner() == &curve)
        curve.raiseLink(link);
}

void ZuIntervalCaches::trim(const ZuImpObject& curve, ZuLinkName kind) {
    for (;;) {
        int count = 0;
        ZuLink* oldest = nullptr;
        for (ZuLink* l = curve.firstLink(kind); l; l = curve.nextLink(l, kind)) {
            if (l->owner() == &curve) {
                ++count;
                oldest = l;
            }
        }
        if (count <= kPerKind)
            return;
        // The cache is pending on its link: removing the link deletes it. The curve is in the
        // middle of a query: flag 1 keeps it from being deleted here.
        curve.removeLink(oldest, 1);
    }
}
