// Random life of an object graph: objects are created, linked and unlinked with random kinds,
// notified, asked for their deletion and deleted outright, while their handlers react in every
// way the machinery allows. With fixed seeds the runs are repeatable; the sanitizers and the
// counting hooks watch every block, and the link graph is checked after every step.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "ZuImpObject.h"
#include "ZuLink.h"
#include "ZuLinkType.h"
#include "support/CountingHooks.h"
#include "support/TestObjects.h"

using zutest::CountingHooks;
using zutest::TestObject;

namespace {

class World {
public:
    explicit World(unsigned seed)
        : mRng(seed), mNextId(1000000 + static_cast<int>(seed % 1000u) * 100000) {
        for (TestObject& s : mStack) {
            s.~TestObject();
            new (&s) TestObject(mNextId++);
            setReaction(s, false);
            mObjects[s.id()] = &s;
        }
    }

    ~World() {
        // Everything that is left goes; cascades may take several objects at once, and the
        // handlers that still run leave the list of objects alone.
        mClosing = true;
        const std::map<int, TestObject*> objects = mObjects;
        for (auto& [id, obj] : objects)
            if (TestObject::alive(id) && !isStack(obj))
                delete obj;
        for (TestObject& s : mStack)
            s.removeAllLinks();
    }

    void step() {
        CountingHooks hooks;
        if (pick(20) == 0)
            hooks.failAt(1 + pick(4));
        switch (pick(11)) {
        case 0:
        case 1:
            create();
            break;
        case 2:
        case 3: {
            TestObject* a = any();
            TestObject* b = any();
            if (a && b && chainLength(*a) < kMaxChain && chainLength(*b) < kMaxChain)
                a->createLink(*b, randomName());
            break;
        }
        case 4: {
            TestObject* a = any();
            TestObject* b = any();
            if (a && b)
                a->removeLink(*b, randomName());
            break;
        }
        case 5:
            if (TestObject* a = any())
                pick(2) ? a->removeAllLinks() : a->removeAllLinks(randomName());
            break;
        case 6:
        case 7:
            if (TestObject* a = any())
                notify(*a);
            break;
        case 8:
            if (TestObject* a = any())
                a->deleteIfNotUsed();
            break;
        case 9:
            if (TestObject* a = any())
                if (!isStack(a))
                    delete a;
            break;
        case 10:
            if (TestObject* a = any())
                a->undoDelete();
            break;
        }
        hooks.failAt(0);
        check();
    }

    int liveCount() {
        prune();
        return static_cast<int>(mObjects.size());
    }

private:
    int pick(int n) { return static_cast<int>(mRng() % static_cast<unsigned>(n)); }

    ZuLinkName randomName() {
        // Mostly real kinds, now and then a name that is none.
        return static_cast<ZuLinkName>(pick(10) == 0 ? (pick(2) ? 0 : 15) : 1 + pick(14));
    }

    bool isStack(const TestObject* obj) const {
        return obj >= &mStack[0] && obj < &mStack[0] + kStackObjects;
    }

    void prune() {
        for (auto it = mObjects.begin(); it != mObjects.end();)
            it = TestObject::alive(it->first) ? std::next(it) : mObjects.erase(it);
    }

    TestObject* any() {
        if (mClosing)
            return nullptr;
        prune();
        if (mObjects.empty())
            return nullptr;
        auto it = mObjects.begin();
        std::advance(it, pick(static_cast<int>(mObjects.size())));
        return it->second;
    }

    void create() {
        if (liveCount() > 60)
            return;
        TestObject* obj = new TestObject(mNextId++);
        if (!obj)
            return; // a refused block
        setReaction(*obj, true);
        mObjects[obj->id()] = obj;
        if (pick(3) == 0) {
            // A cache: linked to an owner, then left waiting on the link.
            if (TestObject* owner = any())
                if (owner != obj && owner->createLink(*obj, static_cast<ZuLinkName>(7 + pick(3))))
                    obj->deleteIfNotUsed();
        }
    }

    void notify(TestObject& obj) {
        if (mDepth > 4 || mClosing)
            return;
        ++mDepth;
        switch (pick(4)) {
        case 0:
            obj.notifyModified();
            break;
        case 1:
            obj.notifyDeleted();
            break;
        case 2:
            obj.notifySetInterval();
            break;
        case 3: {
            const ZuMatrix3d m;
            obj.notifyTransformed(m);
            break;
        }
        }
        --mDepth;
    }

    void setReaction(TestObject& obj, bool heap) {
        const int reaction = pick(9);
        obj.setHandler([this, reaction, heap](TestObject& self, const ZuLink& link, char event) {
            ZuImpObject* sender = link.owner() == &self ? link.member() : link.owner();
            const ZuLinkName name = link.linkType()->linkName();
            switch (reaction) {
            case 1: // a cache
                if (heap && event != 'd')
                    delete &self;
                break;
            case 2: // lets go of the link it heard over
                if (link.owner() == &self)
                    self.removeLink(*sender, name);
                else
                    sender->removeLink(self, name);
                break;
            case 3: // cuts a random kind of the sender's links
                sender->removeAllLinks(randomName());
                break;
            case 4: // passes a change on
                notify(self);
                break;
            case 5:
                if (heap)
                    self.deleteIfNotUsed();
                break;
            case 6:
                if (TestObject* other = any())
                    if (chainLength(self) < kMaxChain && chainLength(*other) < kMaxChain)
                        self.createLink(*other, randomName());
                break;
            case 7: // a nested notification of the sender
                if (TestObject* s = dynamic_cast<TestObject*>(sender))
                    notify(*s);
                break;
            case 8:
                self.undoDelete();
                break;
            default:
                break;
            }
        });
    }

    static int chainLength(const ZuImpObject& obj) {
        int n = 0;
        for (ZuLink* l = obj.firstLink(); l; l = obj.nextLink(l))
            ++n;
        return n;
    }

    // Every link of every live object ties two different live objects and sits in the chains
    // of both.
    void check() {
        prune();
        std::map<const ZuImpObject*, std::set<const ZuLink*>> chains;
        for (auto& [id, obj] : mObjects) {
            std::set<const ZuLink*>& chain = chains[obj];
            for (ZuLink* l = obj->firstLink(); l; l = obj->nextLink(l)) {
                ASSERT_TRUE(chain.insert(l).second) << "chain does not end";
                ASSERT_NE(l->owner(), l->member());
                ASSERT_TRUE(l->owner() == obj || l->member() == obj);
                ASSERT_NE(l->linkType(), nullptr);
                const int name = l->linkType()->linkName();
                ASSERT_TRUE(name >= 1 && name <= 14);
            }
        }
        for (auto& [obj, chain] : chains) {
            for (const ZuLink* l : chain) {
                const ZuImpObject* other = l->owner() == obj ? l->member() : l->owner();
                auto it = chains.find(other);
                ASSERT_TRUE(it != chains.end()) << "link to a dead object";
                ASSERT_TRUE(it->second.count(l)) << "link missing from the other chain";
            }
        }
    }

    static constexpr int kMaxChain = 14;
    static constexpr int kStackObjects = 3;
    std::mt19937 mRng;
    int mNextId;
    int mDepth = 0;
    bool mClosing = false;
    std::map<int, TestObject*> mObjects;
    TestObject mStack[kStackObjects];
};

} // namespace

class ZuObjectRandom : public testing::TestWithParam<unsigned> {};

TEST_P(ZuObjectRandom, ThousandsOfRandomStepsKeepTheGraphSoundAndReleaseEveryBlock) {
    const unsigned seed = GetParam();
    TestObject::clearLogs();
    CountingHooks hooks;
    long maxLive = 0;
    {
        World world(seed);
        for (int i = 0; i < 5000; ++i) {
            world.step();
            if (testing::Test::HasFatalFailure())
                return;
            maxLive = std::max<long>(maxLive, world.liveCount());
        }
    }
    EXPECT_EQ(hooks.live(), 0) << "bytes " << hooks.liveBytes();
    EXPECT_GT(maxLive, 10); // the graph did grow
    EXPECT_GT(TestObject::destroyed().size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ZuObjectRandom, testing::Values(1u, 7u, 12345u, 99991u));
