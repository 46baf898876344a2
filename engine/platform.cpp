#include "engine/platform.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ox::platform {

void lowerThreadPriority()
{
    static thread_local const bool lowered = [] {
        return setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10) == 0;
    }();
    (void)lowered;
}

void readFontConfig()
{
    // Looked up rather than linked: the library comes with Qt's font database.
    if (auto init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit")))
        init();
}

}  // namespace ox::platform
