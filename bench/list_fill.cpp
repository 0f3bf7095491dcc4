// Fills a report list with 100,000 rows of 5 columns and sorts it by a
// decimal column, as the evaluation and journal windows do.
// Prints "fill_s <seconds>" and "sort_s <seconds>". Goals: fill <= 1 s, sort <= 0.3 s.
#include "platform/ui/ui.h"
#include "bench/support/bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <charconv>
#include <iostream>
#include <string>

namespace {

std::string Seconds(qint64 nanoseconds)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(nanoseconds) / 1e9,
                                std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}

QString Amount(int i)
{
    // varied decimals with a point, some with a comma
    int cents = (i * 7919) % 1000003;
    QString text = QString::number(cents / 100) + ((i % 10 == 0) ? QStringLiteral(",") : QStringLiteral(".")) +
                   QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::WindowApp app(argc, argv);
    namespace ui = platform::ui;
    ui::CreateNumberedWindow(55, 0, 0, 900, 600, QStringLiteral("Auswertung"), ui::WindowTitleBar);
    ui::CreateReportList(1350, 5, 5, 890, 590, ui::ListFullRowSelect | ui::ListGridLines);
    const char* titles[] = {"BelegNr", "Datum", "Kunde", "Betrag", "Benutzer"};
    for (const char* title : titles)
        ui::AddListColumn(1350, QString::fromLatin1(title), 150);
    ui::RightAlignListColumn(1350, 3);
    ui::MakeListSortable(1350);
    ui::SetColumnSortKind(1350, 3, ui::SortDecimal);
    QApplication::processEvents();

    const int rows = 100000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rows; ++i) {
        ui::AddListRow(1350, {QString::number(100000 + i), QStringLiteral("01.02.2024"),
                              QStringLiteral("Kunde ") + QString::number(i % 977), Amount(i), QStringLiteral("Anna")});
    }
    QApplication::processEvents(); // the view takes the rows
    const qint64 fill = timer.nsecsElapsed();
    if (ui::ListRowCount(1350) != rows) {
        std::cerr << "row count wrong\n";
        return 1;
    }

    timer.restart();
    ui::SortListByColumn(1350, 3, true);
    QApplication::processEvents();
    const qint64 sort = timer.nsecsElapsed();

    std::cout << "fill_s " << Seconds(fill) << "\n";
    std::cout << "sort_s " << Seconds(sort) << "\n";
    ui::ShutDownUi();
    return 0;
}
