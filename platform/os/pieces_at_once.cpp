#include "platform/os/pieces_at_once.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {
struct Pieces {
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> done; // per piece, under `mutex`
};
} // namespace

void RunPiecesAtOnce(std::size_t count, int threads, const std::function<void(std::size_t piece, int thread)>& work,
                     const std::function<void(std::size_t piece)>& take)
{
    if (count == 0)
        return;
    Pieces pieces;
    pieces.done.assign(count, 0);
    const auto workOn = [&](int thread) {
        for (std::size_t piece = pieces.next++; piece < count; piece = pieces.next++) {
            work(piece, thread);
            std::lock_guard lock(pieces.mutex);
            pieces.done[piece] = 1;
            pieces.changed.notify_all();
        }
    };
    std::vector<std::thread> others;
    const auto wanted = static_cast<std::size_t>(std::max(1, threads));
    try {
        for (std::size_t t = 1; t < std::min(wanted, count); ++t)
            others.emplace_back(workOn, static_cast<int>(t));
    } catch (const std::system_error&) { // fewer threads than asked for: the others do more
    }
    std::size_t taken = 0;
    // Takes the pieces done in order; with `wait` every piece left.
    const auto takeDone = [&](bool wait) {
        while (taken < count) {
            {
                std::unique_lock lock(pieces.mutex);
                if (wait)
                    pieces.changed.wait(lock, [&] { return pieces.done[taken] != 0; });
                else if (!pieces.done[taken])
                    return;
            }
            take(taken++);
        }
    };
    // The caller's thread works on pieces too, and takes what is done
    // after each of them.
    for (std::size_t piece = pieces.next++; piece < count; piece = pieces.next++) {
        work(piece, 0);
        {
            std::lock_guard lock(pieces.mutex);
            pieces.done[piece] = 1;
        }
        takeDone(false);
    }
    takeDone(true);
    for (std::thread& thread : others)
        thread.join();
}

int ThreadsForPieces()
{
    const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(hardware, 1, 4);
}

} // namespace platform
