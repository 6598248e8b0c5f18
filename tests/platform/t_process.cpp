#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "platform/win32/w32_process.h"

namespace {
const char kMarker[] = "KESTRELON_TEST_STARTED_AGAIN";
}

// Runs only in the test program started again by the test below: says what
// the heap setting became and ends.
TEST(ProcessStart, StartedAgainReportsTheHeapSetting)
{
    if (!std::getenv(kMarker))
        GTEST_SKIP() << "only in the program started again";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::fprintf(stderr, "tunables=[%s]\n", tunables ? tunables : "");
    std::exit(0);
}

// The program starts itself again in place with huge pages asked for, keeping
// any other tunables; a setting given already is left as it is.
TEST(ProcessStart, HeapTunedOnceByStartingAgain)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string self = testing::internal::GetArgvs()[0];
    std::string filter = "--gtest_filter=ProcessStart.StartedAgainReportsTheHeapSetting";
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
    EXPECT_EXIT(
        {
            setenv(kMarker, "1", 1);
            setenv("GLIBC_TUNABLES", "glibc.malloc.check=0", 1);
            W32_TuneHeapForLargeBlocks(argv);
            std::exit(3);
        },
        testing::ExitedWithCode(0), "tunables=\\[glibc.malloc.check=0:glibc.malloc.hugetlb=1\\]");
    EXPECT_EXIT(
        {
            setenv(kMarker, "1", 1);
            unsetenv("GLIBC_TUNABLES");
            W32_TuneHeapForLargeBlocks(argv);
            std::exit(3);
        },
        testing::ExitedWithCode(0), "tunables=\\[glibc.malloc.hugetlb=1\\]");
    EXPECT_EXIT(
        {
            setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=0", 1);
            W32_TuneHeapForLargeBlocks(argv);
            std::fprintf(stderr, "went on with [%s]\n", std::getenv("GLIBC_TUNABLES"));
            std::exit(3);
        },
        testing::ExitedWithCode(3), "went on with \\[glibc.malloc.hugetlb=0\\]");
}
