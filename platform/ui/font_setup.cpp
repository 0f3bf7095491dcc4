#include "platform/ui/font_setup.h"

#include <QFontDatabase>
#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <future>
#include <thread>

namespace platform::ui {

namespace {

// The second thread, what it is told once the application exists (whether
// to go on with the list of fonts) and whether its work is done. The work is
// waited for, not the thread: a thread's own end (Qt's per-thread data going)
// comes after its work and is no business of the first window. The thread
// is joined when the program ends.
struct FontWork {
    std::thread thread;
    std::promise<bool> listing;
    std::atomic<bool> ready{false};
    bool told = false;

    ~FontWork()
    {
        Tell(false);
        if (thread.joinable())
            thread.join();
    }

    void Tell(bool list)
    {
        if (told)
            return;
        told = true;
        listing.set_value(list);
    }

    // Run by the thread as its last work.
    void Finish()
    {
        ready.store(true, std::memory_order_release);
        ready.notify_all();
    }
};

FontWork& Work()
{
    static FontWork work;
    return work;
}

// The configuration stays until the process ends. Qt releases it when the
// application object goes (its font database's destructor); with this
// reference that only lowers the count, instead of freeing the whole
// configuration and unmapping its cache files just before the process ends
// anyway (the program's end skips the rest of the teardown too).
void KeepConfiguration()
{
    using Reference = void* (*)(void*);
    if (const auto reference = reinterpret_cast<Reference>(dlsym(RTLD_DEFAULT, "FcConfigReference")))
        reference(nullptr);
}

void ListFonts()
{
    (void)QFontDatabase::families();
}

} // namespace

void BeginFontConfiguration()
{
    FontWork& work = Work();
    if (work.thread.joinable() || work.told)
        return;
    // The font library is the one Qt's GUI module is linked with and has
    // already loaded: it is looked up, not linked a second time. Its own
    // initialisation is thread-safe; when Qt asks for it later, it finds it
    // done.
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!init)
        return;
    // One thread for both steps: a second one, woken when the first ends,
    // would start the list later than this one goes on to it.
    work.thread = std::thread([init, wanted = work.listing.get_future()]() mutable {
        init();
        KeepConfiguration();
        if (wanted.get())
            ListFonts();
        Work().Finish();
    });
}

void WaitForFontConfiguration()
{
    FontWork& work = Work();
    if (!work.thread.joinable())
        return;
    // Without a FontListing the configuration is all there is to wait for.
    work.Tell(false);
    // The first window comes to this wait a few milliseconds before the
    // work ends, if at all. Put to sleep, the main thread would be woken
    // only some time after the work's end (a long time on a virtual
    // machine); with another processor at hand it looks again and again for
    // a while instead, then sleeps until the thread says it is done.
    if (std::thread::hardware_concurrency() > 1) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (!work.ready.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }
    work.ready.wait(false, std::memory_order_acquire);
}

FontListing::FontListing()
{
    FontWork& work = Work();
    if (work.thread.joinable()) {
        work.Tell(true);
        return;
    }
    // No configuration being read (not started, or no font library): the
    // list alone, on its own thread.
    work.told = true;
    work.thread = std::thread([] {
        ListFonts();
        Work().Finish();
    });
}

FontListing::~FontListing()
{
    WaitForFontConfiguration();
}

} // namespace platform::ui
