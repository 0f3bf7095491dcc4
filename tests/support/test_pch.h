#pragma once
// The headers nearly every test file includes, compiled once into a
// precompiled header that every test program reuses (tests/CMakeLists.txt).
// Only headers that most test files use and that change rarely belong here:
// GoogleTest, the Qt core headers, the scenario driver, the database
// fixtures and the print test hook. A header few files use (GoogleMock,
// QTest, widgets) would only make every compilation load a larger header.
// A test file still includes what it uses.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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
