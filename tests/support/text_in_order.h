#pragma once
// Checks that a printed or written text holds pieces in a given order.
// Header only.
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// Each of `pieces` is in `text`, each after the one before it. A missing or
// misplaced piece is a test failure that names it and shows the text.
inline void ExpectInOrder(const QString& text, const QStringList& pieces)
{
    qsizetype at = 0;
    for (const QString& piece : pieces) {
        const qsizetype found = text.indexOf(piece, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << piece.toStdString() << "\n" << text.toStdString();
        if (found >= 0)
            at = found + piece.size();
    }
}

} // namespace testsupport
