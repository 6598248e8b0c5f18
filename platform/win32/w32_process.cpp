/*
 * Adds glibc.malloc.hugetlb=1 to GLIBC_TUNABLES, keeping any tunables already there with a colon
 * between, and re-executes /proc/self/exe with the same argv; when exec fails the variable is put
 * back as it was.
 */
#include "platform/win32/w32_process.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

void W32_TuneHeapForLargeBlocks(char** argv)
{
    static const char kName[] = "GLIBC_TUNABLES";
    static const char kSetting[] = "glibc.malloc.hugetlb";
    const char* old = std::getenv(kName);
    if (!argv || !argv[0] || (old && std::strstr(old, kSetting)))
        return;
    const std::string before = old ? old : "";
    const std::string value = (before.empty() ? "" : before + ":") + kSetting + "=1";
    if (setenv(kName, value.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Still here: the program goes on with the heap as it is.
    if (old)
        setenv(kName, before.c_str(), 1);
    else
        unsetenv(kName);
}
