#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <set>
#include <string>

#include "TestExtension.h"
#include "platform/ZuExtension.h"

namespace {

// The loader's services wrapped with counters. The library is "missing" until `appearAfter` load
// attempts have failed; then the full stand-in is opened from where the build put it.
int gOpens = 0;
int gLookups = 0;
int gAppearAfter = 0;
std::string gLastOpened;

void* countingOpen(const char* file) {
    ++gOpens;
    gLastOpened = file;
    if (gOpens <= gAppearAfter)
        return nullptr;
    return dlopen(ZU_TEST_EXT_FULL_PATH, RTLD_NOW | RTLD_LOCAL);
}

void* countingSymbol(void* module, const char* name) {
    ++gLookups;
    return zuiExtDefaultSymbol(module, name);
}

} // namespace

TEST(ExtensionEntryNames, EveryNameMatchesTheDeclarationsTheExtensionBuildsFrom) {
    // The stand-in is compiled from the shared declarations, so its dynamic symbol table holds
    // exactly the names this compiler gives them. Look each one up in it directly.
    void* stand = dlopen(ZU_TEST_EXT_FULL_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(stand, nullptr) << dlerror();
    for (int i = 0; i < kZuExtEntryCount; ++i) {
        const char* name = zuiExtEntryName(static_cast<ZuExtEntry>(i));
        ASSERT_NE(name, nullptr) << i;
        EXPECT_NE(dlsym(stand, name), nullptr) << "slot " << i << ": " << name;
    }
    EXPECT_EQ(zuiExtEntryName(kZuExtEntryCount), nullptr);
    EXPECT_EQ(zuiExtEntryName(static_cast<ZuExtEntry>(-1)), nullptr);

    // The seven create-curve slots are separate caches of one entry; every other name is used
    // by exactly one slot.
    std::set<std::string> distinct;
    for (int i = 0; i < kZuExtEntryCount; ++i)
        distinct.insert(zuiExtEntryName(static_cast<ZuExtEntry>(i)));
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kZuExtEntryCount - 6));
    for (int i = kZuExtCreateCurveComposite; i <= kZuExtCreateCurvePolyline; ++i)
        EXPECT_STREQ(zuiExtEntryName(static_cast<ZuExtEntry>(i)),
                     "_Z21ZuCreateExternalCurveRK13ZuImpEntity3d");
    EXPECT_STREQ(kZuExtModuleName, "libzux19.so");
    // A bare name: the loader searches its standard places and never the current folder.
    EXPECT_EQ(std::strchr(kZuExtModuleName, '/'), nullptr);
}

// The whole life of the module in one process: missing and tried again on every call, then
// found, kept, and never loaded again; each entry looked up once when found and again on every
// call while missing.
TEST(ExtensionLoader, RetriesWhileMissingThenKeepsModuleAndEntries) {
    zuiExtSetLoader(&countingOpen, &countingSymbol);
    gAppearAfter = 3;

    EXPECT_EQ(zuiExtModule(), nullptr);
    EXPECT_EQ(zuiExtEntry(kZuExtDeleteCurve), nullptr);
    EXPECT_EQ(zuiExtEntry(kZuExtOutCone), nullptr);
    EXPECT_EQ(gOpens, 3);
    EXPECT_EQ(gLookups, 0); // nothing to look in
    EXPECT_EQ(gLastOpened, "libzux19.so");

    // An out-of-table slot neither loads nor looks anything up.
    EXPECT_EQ(zuiExtEntry(kZuExtEntryCount), nullptr);
    EXPECT_EQ(gOpens, 3);

    void* module = zuiExtModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(gOpens, 4);
    EXPECT_EQ(zuiExtModule(), module);
    EXPECT_EQ(gOpens, 4);

    // Found once, kept: a second call does not look again.
    void* del = zuiExtEntry(kZuExtDeleteCurve);
    EXPECT_NE(del, nullptr);
    EXPECT_EQ(gLookups, 1);
    EXPECT_EQ(zuiExtEntry(kZuExtDeleteCurve), del);
    EXPECT_EQ(gLookups, 1);
    EXPECT_EQ(del, dlsym(module, "_Z21ZuDeleteExternalCurvePv"));

    // Slots that name one entry keep caches of their own.
    void* a = zuiExtEntry(kZuExtCreateCurveLinear);
    void* b = zuiExtEntry(kZuExtCreateCurveNurb);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(gLookups, 3);
    zuiExtEntry(kZuExtCreateCurveLinear);
    zuiExtEntry(kZuExtCreateCurveNurb);
    EXPECT_EQ(gLookups, 3);

    // A typed entry calls into the stand-in.
    typedef int (*FlavourFn)();
    void* flavour = dlsym(module, "zuTestExtFlavour");
    ASSERT_NE(flavour, nullptr);
    EXPECT_EQ(reinterpret_cast<FlavourFn>(flavour)(), 1);
    typedef void (*DeleteFn)(void*);
    DeleteFn deleteCurve = zuiExtFunction<DeleteFn>(kZuExtDeleteCurve);
    ASSERT_NE(deleteCurve, nullptr);
    ZuTestExtState* state =
        reinterpret_cast<ZuTestExtState* (*)()>(dlsym(module, "zuTestExtState"))();
    int before = state->nullDeletes;
    deleteCurve(nullptr);
    EXPECT_EQ(state->nullDeletes, before + 1);

    EXPECT_EQ(gOpens, 4);
    zuiExtSetLoader(nullptr, nullptr);
}
