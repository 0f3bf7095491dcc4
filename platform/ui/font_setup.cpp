#include "platform/ui/font_setup.h"

#include <dlfcn.h>
#include <future>

namespace platform::ui {

namespace {

std::future<int>& Reading()
{
    static std::future<int> reading;
    return reading;
}

} // namespace

void BeginFontConfiguration()
{
    if (Reading().valid())
        return;
    // The font library is the one Qt's GUI module is linked with and has
    // already loaded: it is looked up, not linked a second time. Its own
    // initialisation is thread-safe; when Qt asks for it later, it finds it
    // done.
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (init)
        Reading() = std::async(std::launch::async, init);
}

void WaitForFontConfiguration()
{
    if (Reading().valid())
        Reading().wait();
}

} // namespace platform::ui
