// Pieces of work done on a few threads at once: every piece is worked on
// once, on a thread numbered within those asked for, and taken on the
// caller's thread in the order of the pieces, each after its own work and
// that of every piece before it.
#include "platform/os/pieces_at_once.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(PiecesAtOnce, EveryPieceWorkedOnceAndTakenInOrderOnTheCallersThread)
{
    struct Case {
        std::size_t pieces;
        int threads;
    };
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{5, 1}, Case{7, 3}, Case{200, 4}, Case{3, 8}}) {
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces, " << c.threads << " threads");
        std::vector<std::atomic<int>> worked(c.pieces);
        std::atomic<bool> threadOutOfRange{false};
        std::vector<std::size_t> taken;
        bool takenElsewhere = false;
        bool takenBeforeItsWork = false;
        const std::thread::id caller = std::this_thread::get_id();
        platform::RunPiecesAtOnce(
            c.pieces, c.threads,
            [&](std::size_t piece, int thread) {
                if (thread < 0 || thread >= c.threads)
                    threadOutOfRange = true;
                ++worked[piece];
            },
            [&](std::size_t piece) {
                takenElsewhere = takenElsewhere || std::this_thread::get_id() != caller;
                for (std::size_t before = 0; before <= piece; ++before)
                    takenBeforeItsWork = takenBeforeItsWork || worked[before] != 1;
                taken.push_back(piece);
            });
        std::vector<std::size_t> inOrder(c.pieces);
        for (std::size_t i = 0; i < c.pieces; ++i)
            inOrder[i] = i;
        EXPECT_EQ(taken, inOrder);
        for (std::size_t i = 0; i < c.pieces; ++i)
            EXPECT_EQ(worked[i], 1) << "piece " << i;
        EXPECT_FALSE(threadOutOfRange);
        EXPECT_FALSE(takenElsewhere);
        EXPECT_FALSE(takenBeforeItsWork);
    }
}

// What each thread keeps for itself is used by one piece at a time: the
// pieces of one thread never overlap.
TEST(PiecesAtOnce, AThreadWorksOnOnePieceAtATime)
{
    constexpr int kThreads = 4;
    std::vector<std::atomic<int>> busy(kThreads);
    std::atomic<bool> overlapped{false};
    platform::RunPiecesAtOnce(
        400, kThreads,
        [&](std::size_t, int thread) {
            if (++busy[static_cast<std::size_t>(thread)] != 1)
                overlapped = true;
            std::this_thread::yield();
            --busy[static_cast<std::size_t>(thread)];
        },
        [](std::size_t) {});
    EXPECT_FALSE(overlapped);
}

TEST(PiecesAtOnce, ThreadsForPiecesAreOneToFour)
{
    EXPECT_GE(platform::ThreadsForPieces(), 1);
    EXPECT_LE(platform::ThreadsForPieces(), 4);
}

} // namespace
