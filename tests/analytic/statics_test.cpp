// The constants built at load: the axis lines, the coordinate planes and their implementation
// twins, and the order in which unloading destroys them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ZuContext.h"
#include "ZuImpInterval.h"
#include "ZuImpLinearEnt3d.h"
#include "ZuImpPlanarEnt.h"
#include "ZuImpPointOnCurve3d.h"
#include "ZuImpPointOnSurface.h"
#include "ZuLine2d.h"
#include "ZuLine3d.h"
#include "ZuLink.h"
#include "ZuLinkTypeTable.h"
#include "ZuPlane.h"
#include "foundation/value_test_util.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::impOf;
using zutest::near;

namespace {

int stored(const ZuImpEntity3d& e) {
    return static_cast<int>(e.entityType());
}

// An unchecked cast, used for 2D lines as well: ZuLine2d also keeps its geometry in a
// ZuImpLinearEnt3d.
const ZuImpLinearEnt3d& lineImp(const ZuEntityWrapper& w) {
    return *static_cast<const ZuImpLinearEnt3d*>(impOf(&w));
}

const ZuImpPlanarEnt& planeImp(const ZuEntityWrapper& w) {
    return *static_cast<const ZuImpPlanarEnt*>(impOf(&w));
}

} // namespace

TEST(StaticsTest, TheAxisLinesAreThereFromLoad) {
    // The table holds references, not copies, because the implementation's back pointer is
    // compared with the address of the constant itself.
    const struct {
        const ZuLine2d& line;
        ZuVector2d dir;
    } lines2d[] = {{ZuLine2d::kXAxis, {1, 0}}, {ZuLine2d::kYAxis, {0, 1}}};
    for (const auto& c : lines2d) {
        EXPECT_TRUE(near(c.line.pointOnLine(), ZuPoint2d(0, 0), 0.0));
        EXPECT_TRUE(near(c.line.direction(), c.dir, 0.0));
        EXPECT_EQ(c.line.type(), Zu::kLine2d);
        EXPECT_EQ(stored(lineImp(c.line)), -18);
        // The implementation knows the public object it belongs to; a copied constant would have
        // another address and fail here.
        EXPECT_EQ(lineImp(c.line).entity2d(0), &c.line);
        ZuImpInterval iv;
        lineImp(c.line).getInterval(iv, 0, 0);
        EXPECT_TRUE(iv.isUnBounded());
    }
    const struct {
        const ZuLine3d& line;
        ZuVector3d dir;
    } lines3d[] = {{ZuLine3d::kXAxis, {1, 0, 0}},
                   {ZuLine3d::kYAxis, {0, 1, 0}},
                   {ZuLine3d::kZAxis, {0, 0, 1}}};
    for (const auto& c : lines3d) {
        EXPECT_TRUE(near(c.line.pointOnLine(), ZuPoint3d(), 0.0));
        EXPECT_TRUE(near(c.line.direction(), c.dir, 0.0));
        EXPECT_EQ(c.line.type(), Zu::kLine3d);
        EXPECT_EQ(stored(lineImp(c.line)), 19);
        EXPECT_EQ(lineImp(c.line).entity3d(0), &c.line);
    }
    // A copy is an ordinary line of the caller's.
    zutest::CountingHooks hooks;
    {
        ZuLine2d copy(ZuLine2d::kYAxis);
        EXPECT_EQ(stored(lineImp(copy)), -18);
        // Changing the copy must not reach the constant, which still points along (0, 1)
        // afterwards; the two therefore have separate implementations.
        copy.set(ZuPoint2d(1, 1), ZuVector2d(1, 0));
        EXPECT_TRUE(near(ZuLine2d::kYAxis.direction(), ZuVector2d(0, 1), 0.0));
    }
    EXPECT_EQ(hooks.live(), 0);
}

TEST(StaticsTest, TheCoordinatePlanesAreThereFromLoad) {
    // In each row n is the cross product of u and v. For the ZX plane u is (-1, 0, 0), since (-1,
    // 0, 0) x (0, 0, 1) = (0, 1, 0); with +x the normal would point along -y.
    const struct {
        const ZuPlane& plane;
        const ZuImpPlanarEnt& twin;
        ZuVector3d u, v, n;
    } planes[] = {
        {ZuPlane::kXYPlane, ZuImpPlanarEnt::kXYPlane, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {ZuPlane::kYZPlane, ZuImpPlanarEnt::kYZPlane, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {ZuPlane::kZXPlane, ZuImpPlanarEnt::kZXPlane, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const auto& c : planes) {
        // The public constant's implementation and its twin go through the same checks, so the two
        // sets cannot drift apart unnoticed.
        for (const ZuImpPlanarEnt* p : {&planeImp(c.plane), &c.twin}) {
            ZuPoint3d o;
            ZuVector3d u, v;
            p->get(o, u, v);
            EXPECT_TRUE(near(o, ZuPoint3d(), 0.0));
            EXPECT_TRUE(near(u, c.u, 0.0));
            EXPECT_TRUE(near(v, c.v, 0.0));
            EXPECT_TRUE(near(p->normal(), c.n, 0.0));
            EXPECT_EQ(stored(*p), Zu::kPlane);
            EXPECT_EQ(p->isNormalReversed(), 0);
            ZuImpInterval eu, ev;
            p->getEnvelope(eu, ev);
            EXPECT_TRUE(eu.isUnBounded() && ev.isUnBounded());
        }
        EXPECT_EQ(c.plane.type(), Zu::kPlane);
        EXPECT_TRUE(near(c.plane.normal(), c.n, 0.0));
        EXPECT_EQ(planeImp(c.plane).entity3d(0), &c.plane);
        // The twins have no public face and no links.
        EXPECT_EQ(c.twin.entity3d(0), nullptr);
        EXPECT_EQ(c.twin.firstLink(), nullptr);
    }
}

TEST(StaticsTest, TheLineTwinsServeAsDefaultCurvesWithoutLinks) {
    const struct {
        const ZuImpLinearEnt3d& twin;
        ZuVector3d dir;
    } twins[] = {{ZuImpLinearEnt3d::kXAxis, {1, 0, 0}},
                 {ZuImpLinearEnt3d::kYAxis, {0, 1, 0}},
                 {ZuImpLinearEnt3d::kZAxis, {0, 0, 1}}};
    for (const auto& c : twins) {
        EXPECT_EQ(stored(c.twin), 19);
        EXPECT_TRUE(near(c.twin.pointOnLine(), ZuPoint3d(), 0.0));
        EXPECT_TRUE(near(c.twin.velocity(), c.dir, 0.0));
        ZuImpInterval iv;
        c.twin.getInterval(iv, 0, 0);
        EXPECT_TRUE(iv.isUnBounded());
        // An unbounded interval still answers with 0 for both bounds, so a reader must ask
        // isUnBounded() before using them.
        EXPECT_EQ(iv.lowerBound(), 0.0);
        EXPECT_EQ(iv.upperBound(), 0.0);
        EXPECT_EQ(iv.tolerance(), 1e-12);
        EXPECT_EQ(c.twin.entity3d(0), nullptr);
    }
    ZuImpPointOnCurve3d pc;
    // The address is compared: the default curve is the shared constant, not an equal copy. At
    // parameter 2.5 it gives 2.5 * (1, 0, 0).
    EXPECT_EQ(pc.curve(), &ZuImpLinearEnt3d::kXAxis);
    EXPECT_TRUE(near(pc.point(2.5), ZuPoint3d(2.5, 0, 0), 0.0));
    EXPECT_TRUE(near(pc.deriv(1), ZuVector3d(1, 0, 0), 0.0));
    // pc is still alive at this point, so serving as its default curve has put no link on the
    // constant. The same holds for ps and the plane below.
    EXPECT_EQ(ZuImpLinearEnt3d::kXAxis.firstLink(), nullptr);
    ZuImpPointOnSurface ps;
    EXPECT_EQ(ps.surface(), &ZuImpPlanarEnt::kXYPlane);
    EXPECT_TRUE(near(ps.point(ZuPoint2d(2, -3)), ZuPoint3d(2, -3, 0), 0.0));
    EXPECT_TRUE(near(ps.normal(), ZuVector3d(0, 0, 1), 0.0));
    EXPECT_EQ(ZuImpPlanarEnt::kXYPlane.firstLink(), nullptr);
}

namespace {

// The write end of the pipe through which a dying constant is reported, one byte per death:
// the index of the constant, upper case when the link kinds were still readable then.
int gReportFd = -1;

// Linked to a constant, it is told through eventDeleted when that constant is destroyed and
// reports this down the pipe.
class DeathWitness : public ZuImpObject {
public:
    explicit DeathWitness(int index) : mIndex(index) {}
    int isKindOf(Zu::EntityId id, int) const override { return id == Zu::kImpObject; }
    Zu::EntityId type(int) const override { return Zu::kImpObject; }
    ZuImpObject* copy() const override { return nullptr; }
    void eventDeleted(const ZuLink&) override {
        // The table is looked up at the moment of death, not beforehand, because the question is
        // whether it still exists while the constants are being destroyed.
        const ZuLinkType* kind = ZuLinkTypeTable::kLinkTypeTable.linkType(kLinkPointOnCurve);
        const bool readable =
            kind && kind->linkName() == kLinkPointOnCurve && kind->ownerDependsOnMember() == 1;
        // Index 3 gives 'D' if the link kind could be read and 'd' if not, so one byte carries
        // both the order and the state of the table.
        const char c = static_cast<char>((readable ? 'A' : 'a') + mIndex);
        if (write(gReportFd, &c, 1) != 1)
            _exit(3);
    }

private:
    int mIndex;
};

// Reachable for the whole life of the process.
DeathWitness* gWitnesses[16];

} // namespace

TEST(StaticsTest, UnloadingDestroysTheConstantsInReverseOrderWithTheLinkKindsReadable) {
    // In the order of construction.
    const ZuImpObject* constants[] = {
        impOf(&ZuLine2d::kXAxis),  impOf(&ZuLine2d::kYAxis),  impOf(&ZuLine3d::kXAxis),
        impOf(&ZuLine3d::kYAxis),  impOf(&ZuLine3d::kZAxis),  impOf(&ZuPlane::kXYPlane),
        impOf(&ZuPlane::kYZPlane), impOf(&ZuPlane::kZXPlane), &ZuImpPlanarEnt::kXYPlane,
        &ZuImpPlanarEnt::kYZPlane, &ZuImpPlanarEnt::kZXPlane, &ZuImpLinearEnt3d::kXAxis,
        &ZuImpLinearEnt3d::kYAxis, &ZuImpLinearEnt3d::kZAxis,
    };
    // There are 14 entries, which fit the 16 slots of gWitnesses and use the letters A to N;
    // longer lists need a larger array.
    const int n = static_cast<int>(sizeof constants / sizeof constants[0]);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The constants die only when a process exits, so a child does the dying and the parent stays
    // alive to compare the report.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child runs to a normal exit, which destroys the library's constants; every
        // constant has a witness linked to it that hears it die.
        close(fds[0]);
        gReportFd = fds[1];
        // Set before the witnesses are allocated, so that the child works with the default
        // functions through to its exit.
        ZuContext::gAllocMem = zuiDefaultAllocMem;
        ZuContext::gFreeMem = zuiDefaultFreeMem;
        for (int i = 0; i < n; ++i) {
            gWitnesses[i] = new DeathWitness(i);
            if (!gWitnesses[i] || !gWitnesses[i]->createLink(*constants[i], kLinkPointOnCurve))
                _exit(2);
        }
        // std::exit runs the destructors of static objects, which _exit would skip, and it keeps
        // the child from returning into the test runner.
        std::exit(0);
    }
    // The parent has to close its own write end, or read() would never see the end of the pipe and
    // the loop below would wait forever.
    close(fds[1]);
    std::string heard;
    char buf[64];
    for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;)
        heard.append(buf, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 2 means a witness could not be made or linked, 3 that a report could not be written.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string expected;
    // Counting down from the last constant gives "NMLKJIHGFEDCBA". A missing death, a changed
    // order or a lower-case letter all make the strings differ.
    for (int i = n - 1; i >= 0; --i)
        expected += static_cast<char>('A' + i);
    EXPECT_EQ(heard, expected);
}
