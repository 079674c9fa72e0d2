#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "bridge/ActivityNatives.h"

namespace {

// The built libglimmerknot.so, opened as the activity's runtime opens it: its four native callbacks
// and its load hook are found by name, on every target it is built for.
class LibraryExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(GK_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
        const char* reason = library_ ? nullptr : dlerror();
        ASSERT_NE(library_, nullptr) << GK_LIBRARY_FILE << ": " << (reason ? reason : "");
    }
    void TearDown() override {
        if (library_) dlclose(library_);
    }

    void* library_ = nullptr;
};

TEST_F(LibraryExportsTest, ExportsTheActivityCallbacks) {
    for (const gk::ActivityNative& callback : gk::kActivityNatives) {
        EXPECT_NE(dlsym(library_, callback.symbol), nullptr) << callback.symbol;
    }
}

TEST_F(LibraryExportsTest, ExportsTheLoadHook) {
    EXPECT_NE(dlsym(library_, gk::kLoadHookSymbol), nullptr);
}

// The bridge helper is hidden inside the library, so the host's copy and the library's never mix.
TEST_F(LibraryExportsTest, KeepsTheBridgeHelperHidden) {
    EXPECT_EQ(dlsym(library_, "_ZN2gk9JniHelper6getEnvEv"), nullptr);
}

}  // namespace
