#include "platform/ui/font_setup.h"

#include <QFontDatabase>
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

FontListing::FontListing()
{
    std::future<int> configuration = std::move(Reading());
    Reading() = std::async(std::launch::async, [configuration = std::move(configuration)]() mutable {
        if (configuration.valid())
            configuration.wait();
        return static_cast<int>(QFontDatabase::families().size());
    });
}

FontListing::~FontListing()
{
    WaitForFontConfiguration();
}

} // namespace platform::ui
