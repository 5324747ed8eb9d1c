#include "TestObjects.h"

#include <map>

namespace zutest {
namespace {

std::map<int, int>& liveCounts() {
    static std::map<int, int>* m = new std::map<int, int>;
    return *m;
}

} // namespace

TestObject::TestObject(int id) : mId(id) {
    ++liveCounts()[mId];
}

TestObject::TestObject(const TestObject& src) : ZuImpObject(src), mId(src.mId) {
    ++liveCounts()[mId];
}

TestObject::~TestObject() {
    --liveCounts()[mId];
    destroyed().push_back(mId);
}

int TestObject::isKindOf(Zu::EntityId id, int flag) const {
    return ZuImpObject::isKindOf(id, flag);
}

Zu::EntityId TestObject::type(int) const {
    return Zu::kImpObject;
}

ZuImpObject* TestObject::copy() const {
    return new TestObject(*this);
}

void TestObject::hear(const ZuLink& link, char event) {
    heard().push_back({mId, event, idOf(other(link))});
    if (mHandler) {
        Handler h = mHandler; // the handler may replace itself or delete this object
        h(*this, link, event);
    }
}

void TestObject::eventModified(const ZuLink& link) {
    hear(link, 'm');
}
void TestObject::eventDeleted(const ZuLink& link) {
    hear(link, 'd');
}
void TestObject::eventTransformed(const ZuLink& link, const ZuMatrix3d&) {
    hear(link, 't');
}
void TestObject::eventSetInterval(const ZuLink& link) {
    hear(link, 'i');
}

int TestObject::alive(int id) {
    auto it = liveCounts().find(id);
    return it == liveCounts().end() ? 0 : it->second;
}

std::vector<int>& TestObject::destroyed() {
    static std::vector<int>* v = new std::vector<int>;
    return *v;
}

std::vector<HeardEvent>& TestObject::heard() {
    static std::vector<HeardEvent>* v = new std::vector<HeardEvent>;
    return *v;
}

void TestObject::clearLogs() {
    destroyed().clear();
    heard().clear();
}

TestObject* TestObject::other(const ZuLink& link) const {
    ZuImpObject* o = link.owner() == this ? link.member() : link.owner();
    return dynamic_cast<TestObject*>(o);
}

TestCache::TestCache(int id) : TestObject(id) {
    setHandler([](TestObject& self, const ZuLink&, char event) {
        if (event != 'd')
            delete &self;
    });
}

int idOf(const ZuImpObject* obj) {
    const TestObject* t = dynamic_cast<const TestObject*>(obj);
    return t ? t->id() : 0;
}

} // namespace zutest
