#ifndef ZU_TEST_TESTOBJECTS_H
#define ZU_TEST_TESTOBJECTS_H

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ZuEntity2d.h"
#include "ZuEntity3d.h"
#include "ZuImpEntity3d.h"
#include "ZuImpObject.h"
#include "ZuLink.h"
#include "ZuLinkType.h"
#include "ZuMatrix3d.h"
#include "ZuPoint3d.h"

namespace zutest {

// One heard event: the object that heard it, the event ('m' modified, 'd' deleted, 't'
// transformed, 'i' interval), and the object at the other end of the link.
struct HeardEvent {
    int id;
    char event;
    int from;
    bool operator==(const HeardEvent& o) const {
        return id == o.id && event == o.event && from == o.from;
    }
};

inline std::ostream& operator<<(std::ostream& os, const HeardEvent& e) {
    return os << e.id << e.event << e.from;
}

// A minimal implementation object for the object machinery: it records the events it hears in a
// shared log, runs an optional handler on each, and keeps a count of live objects per id, so
// that a test can tell whether an object it no longer may touch still exists.
class TestObject : public ZuImpObject {
public:
    typedef std::function<void(TestObject& self, const ZuLink& link, char event)> Handler;

    explicit TestObject(int id = 0);
    TestObject(const TestObject& src);
    ~TestObject() override;

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    ZuImpObject* copy() const override;
    void eventModified(const ZuLink& link) override;
    void eventDeleted(const ZuLink& link) override;
    void eventTransformed(const ZuLink& link, const ZuMatrix3d& m) override;
    void eventSetInterval(const ZuLink& link) override;

    // Assigns only what the object machinery assigns (no links, no id).
    TestObject& operator=(const TestObject& src) {
        ZuImpObject::operator=(src);
        return *this;
    }

    int id() const { return mId; }
    void setHandler(Handler h) { mHandler = std::move(h); }

    // Number of live test objects carrying this id.
    static int alive(int id);
    // Every object destroyed since the last clear, in order.
    static std::vector<int>& destroyed();
    static std::vector<HeardEvent>& heard();
    static void clearLogs();

    // The other end of a link, seen from this object.
    TestObject* other(const ZuLink& link) const;

private:
    void hear(const ZuLink& link, char event);

    int mId;
    Handler mHandler;
};

// A cache in the way of the library's curve caches: it deletes itself on any event but the
// deleted one.
class TestCache : public TestObject {
public:
    explicit TestCache(int id);
};

// The id of the object at an end of a link (0 for objects that are not test objects).
int idOf(const ZuImpObject* obj);

// An entity implementation in the shape of the line implementation's kind levels: its own class
// answers kLinearEnt3d for the implementation view and the served code for the public view;
// below it sit a linear-entity level (Zu::kLinearEnt3d, or Zu::kLinearEnt2d in the 2D public
// view) and a curve level (Zu::kCurve3d, or Zu::kCurve2d), then the entity base. It holds one
// point, which transformBy maps, and it counts the transformations it receives. Live instances
// are counted.
class TestEntity : public ZuImpEntity3d {
public:
    explicit TestEntity(const ZuPoint3d& p = ZuPoint3d(), Zu::EntityId code = Zu::kLine3d);
    TestEntity(const TestEntity& src);
    ~TestEntity() override;
    // What the entity base assigns: the code only.
    void assignBase(const ZuImpEntity3d& src) { ZuImpEntity3d::operator=(src); }

    int isKindOf(Zu::EntityId id, int flag) const override;
    Zu::EntityId type(int flag) const override;
    ZuImpObject* copy() const override;
    int isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const override;
    ZuImpEntity3d& transformBy(const ZuMatrix3d& m) override;
    int isOn(const ZuPoint3d& p, const ZuTol& tol) const override;

    ZuPoint3d point;
    ZuMatrix3d lastMatrix;
    int transforms;

    static int live();
    // The next copy() returns null, as if its block had been refused.
    static bool& failNextCopy();
};

// Public wrappers over a TestEntity, the way a concrete public class makes them.
class TestWrapper3d : public ZuEntity3d {
public:
    explicit TestWrapper3d(const ZuPoint3d& p = ZuPoint3d());
    TestWrapper3d(ZuImpEntity3d& imp, int n) : ZuEntity3d(imp, n) {}
    explicit TestWrapper3d(ZuImpEntity3d* imp) : ZuEntity3d(imp) {}
    ZuImpEntity3d* imp() const { return impObj; }
    int word() const { return ownership; }
    ZuEntity3d* makeOwning(ZuImpEntity3d* i) const { return newEntity3d(i); }
    ZuEntity3d* makeBorrowing(ZuImpEntity3d& i) const { return newEntity3d(i, 0); }
    ZuEntity2d* makeOwning2d(ZuImpEntity3d* i) const { return newEntity2d(i); }
};

class TestWrapper2d : public ZuEntity2d {
public:
    explicit TestWrapper2d(const ZuPoint3d& p = ZuPoint3d());
    TestWrapper2d(ZuImpEntity3d& imp, int n) : ZuEntity2d(imp, n) {}
    explicit TestWrapper2d(ZuImpEntity3d* imp) : ZuEntity2d(imp) {}
    ZuImpEntity3d* imp() const { return impObj; }
    int word() const { return ownership; }
    ZuEntity2d* makeOwning(ZuImpEntity3d* i) const { return newEntity2d(i); }
    ZuEntity2d* makeBorrowing(ZuImpEntity3d& i) const { return newEntity2d(i, 0); }
};

// The two words of any wrapper, for tests that look at a wrapper the library made.
inline ZuImpEntity3d* impOf(const ZuEntityWrapper* w) {
    return static_cast<const TestWrapper3d*>(w)->imp();
}
inline int wordOf(const ZuEntityWrapper* w) {
    return static_cast<const TestWrapper3d*>(w)->word();
}

} // namespace zutest

#endif
