#pragma once
// The headers nearly every test file includes, compiled once into a
// precompiled header that every test program reuses (tests/CMakeLists.txt).
// Only headers that are heavy and change rarely belong here: GoogleTest, the
// Qt headers the tests use, the scenario driver, the database fixtures and
// the print test hook. A test file still includes what it uses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/print/print_testing.h"
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/ui/scenario.h"
