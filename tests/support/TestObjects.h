#ifndef ZU_TEST_TESTOBJECTS_H
#define ZU_TEST_TESTOBJECTS_H

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ZuImpObject.h"
#include "ZuLink.h"
#include "ZuLinkType.h"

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

} // namespace zutest

#endif
