/*
 * Test doubles for the object, link and entity machinery. Events arriving through links funnel
 * into one routine that logs them and then runs an optional handler, while constructors and
 * destructors keep live counts. Logs and counts are process-wide and unsynchronized, so a test
 * clears the logs itself before reading them.
 */
#include "TestObjects.h"

#include <cstdlib>
#include <map>

#include "ZuTol.h"

namespace zutest {
namespace {

std::map<int, int>& liveCounts() {
    // Allocated once and never freed, so objects destroyed during static teardown can still update
    // the counts.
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

// Logs before calling the handler, because the handler may delete this object; nothing here
// touches members after the call.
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
    // Uses find rather than operator[], so asking about an unknown id adds no entry.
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
    // On a link from an object to itself, the owner test matches and the member, again this
    // object, is returned.
    ZuImpObject* o = link.owner() == this ? link.member() : link.owner();
    return dynamic_cast<TestObject*>(o);
}

TestCache::TestCache(int id) : TestObject(id) {
    setHandler([](TestObject& self, const ZuLink&, char event) {
        if (event != 'd')
            delete &self;
    });
}

namespace {
int gLiveEntities = 0;
}

TestEntity::TestEntity(const ZuPoint3d& p, Zu::EntityId code) : point(p), transforms(0) {
    setEntityType(*this, code, code);
    ++gLiveEntities;
}

// The copy keeps the source's last matrix but starts its own transformation count at zero.
TestEntity::TestEntity(const TestEntity& src)
    : ZuImpEntity3d(src), point(src.point), lastMatrix(src.lastMatrix), transforms(0) {
    ++gLiveEntities;
}

TestEntity::~TestEntity() {
    --gLiveEntities;
}

int TestEntity::isKindOf(Zu::EntityId id, int flag) const {
    // A negative entity code marks the 2D public view; flag 0 always answers with the 3D kinds.
    const bool view2d = flag && entityType() < 0;
    if (id == (flag ? type(1) : type(0)))
        return 1;
    if (id == (view2d ? Zu::kLinearEnt2d : Zu::kLinearEnt3d))
        return 1;
    if (id == (view2d ? Zu::kCurve2d : Zu::kCurve3d))
        return 1;
    return ZuImpEntity3d::isKindOf(id, flag);
}

Zu::EntityId TestEntity::type(int flag) const {
    return flag ? static_cast<Zu::EntityId>(std::abs(static_cast<int>(entityType())))
                : Zu::kLinearEnt3d;
}

ZuImpObject* TestEntity::copy() const {
    // One-shot: the flag is cleared as it is used, so the following copy succeeds.
    if (failNextCopy()) {
        failNextCopy() = false;
        return nullptr;
    }
    return new TestEntity(*this);
}

int TestEntity::isEqualTo(const ZuImpEntity3d& other, const ZuTol& tol) const {
    const TestEntity* o = dynamic_cast<const TestEntity*>(&other);
    // type(1) drops the sign of the code, so entities with codes 5 and -5 and matching points
    // compare equal.
    return o && o->type(1) == type(1) && o->point.isEqualTo(point, tol);
}

ZuImpEntity3d& TestEntity::transformBy(const ZuMatrix3d& m) {
    point.transformBy(m);
    lastMatrix = m;
    ++transforms;
    // Listeners are told last, so they find the point, matrix and count already updated.
    notifyTransformed(m);
    return *this;
}

int TestEntity::isOn(const ZuPoint3d& p, const ZuTol& tol) const {
    return p.isEqualTo(point, tol);
}

int TestEntity::live() {
    return gLiveEntities;
}

bool& TestEntity::failNextCopy() {
    static bool fail = false;
    return fail;
}

TestWrapper3d::TestWrapper3d(const ZuPoint3d& p) : ZuEntity3d(new TestEntity(p)) {}

TestWrapper2d::TestWrapper2d(const ZuPoint3d& p) : ZuEntity2d(new TestEntity(p)) {
    if (impObj)
        impObj->setEntity2d(this, Zu::kLine2d);
}

int idOf(const ZuImpObject* obj) {
    const TestObject* t = dynamic_cast<const TestObject*>(obj);
    // Null also yields 0, as does a test object created with the default id.
    return t ? t->id() : 0;
}

} // namespace zutest
