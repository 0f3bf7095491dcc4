#pragma once
// Work over many rows split into pieces that a few threads do at once, each
// piece's result taken over on the caller's thread in the order of the
// pieces as soon as it and every piece before it is done: for sums over
// rows kept in memory whose order counts (which group came first, which row
// came last), while what each piece adds up does not depend on the others.
#include <cstddef>
#include <functional>

namespace platform {

// Runs `work(piece, thread)` for every piece 0 .. count-1 on up to `threads`
// threads, the caller's one of them (`thread` numbers them 0 ..
// threads-1, so that each can keep its own scratch memory), and
// `take(piece)` on the caller's thread for every piece in their order, each
// once its work and that of every piece before it is done. The caller's
// thread works on pieces too and takes what is done between them. Returns
// once every piece is taken. When no other thread can be had, the caller's
// thread does every piece itself, in order.
void RunPiecesAtOnce(std::size_t count, int threads, const std::function<void(std::size_t piece, int thread)>& work,
                     const std::function<void(std::size_t piece)>& take);

// The threads for work of the program's caller's thread with pieces in
// memory: the hardware threads, at most four (more did not sum faster on a
// machine of eight busy with other work).
int ThreadsForPieces();

} // namespace platform
