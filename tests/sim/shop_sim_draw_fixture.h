#pragma once
// The steps of the randomized shop, drawn from a seed and from what the
// shop's database holds when they are drawn (an order names an order that
// exists), so that the script a run records replays exactly.
#include <QChar>
#include <QString>
#include <QStringList>
#include <random>

namespace shopsim {

// The values of the first column of `sql` over connection 0, in order.
QStringList Column(const QString& sql);

// The next steps of workstation `side` ('A' or 'B'): mostly one; sometimes
// a window of A held open while B takes one or two steps, then released.
QStringList DrawSteps(std::mt19937& rng, QChar side);

} // namespace shopsim
