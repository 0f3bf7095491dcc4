/*
 * Prints or exports whichever report list control is on screen, using only its titled columns.
 * ListTitle finds the title from document kinds first, then a table of list numbers. PrintList
 * tests the first row for numbers, lays the columns out once the frame knows its column unit, and
 * prints each row with numbers right-aligned and other texts cut. ExportList writes a header line
 * and every row as semicolon lines in blocks, first in the code page and, when a character does
 * not fit, again from scratch in UTF-8, with a progress window open meanwhile.
 */
#include "app/reports/lists/list_print.h"

#include "app/base/windows/settings.h"

#include "app/base/document_kinds.h"
#include "app/base/message_places.h"
#include "app/reports/lists/list_layout_rules.h"
#include "app/reports/lists/list_page.h"
#include "app/shell/chosen_files.h"
#include "app/shell/data_export_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/os/files.h"
#include "platform/os/text_files.h"
#include "platform/print/print.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_list_rows.h"

#include <algorithm>

namespace vendrana::reports::lists {

namespace ui = platform::ui;
namespace pp = platform::print;

namespace {

// File number of the list export (numbered text files, platform/os).
constexpr int kListExportFile = 48;

struct TitleEntry {
    std::vector<int> lists;
    const char* title;    // fixed title, or the part before the field text
    int field = 0;        // 0: fixed title; else "<title>(" + text of this control + ")"
};

const std::vector<TitleEntry>& TitleTable()
{
    static const std::vector<TitleEntry> table = {
        {{2850}, "InfoCenter"},
        {{1950}, "Umsatz- und Ertragliste"},
        {{1951}, "Gesamtergebnis Artikel"},
        {{1952}, "Gesamtergebnis Kunden"},
        {{1953}, "Gesamtergebnis Lieferanten"},
        {{1954}, "Gesamtergebnis Benutzer"},
        {{1955}, "Gesamtergebnis Projekte"},
        {{1940}, "Umsatzentwicklung"},
        {{1240, 1250, 1251, 1252, 1253}, "Auswertungen Kunden (", 1220},
        {{1340, 1350, 1351, 1352, 1353, 1354}, "Auswertungen Artikel (", 1320},
        {{1440, 1450, 1451, 1452, 1453, 1454, 1455}, "Auswertungen Warengruppen (", 1401},
        {{2740, 2750, 2751, 2752, 2753, 2754, 2755}, "Auswertungen Benutzer (", 2701},
        {{3740, 3750, 3751, 3752, 3753, 3754, 3755}, "Auswertungen Projekte (", 3720},
        {{1840, 1850, 1851, 1852, 1853}, "Auswertungen Lieferanten (", 1820},
        {{3650}, "OP-Verwaltung (", 3620},
        {{3550}, "Mahnliste"},
        {{5151}, "Stammdaten Artikel"},
        {{5350}, "Stammdaten Kunden"},
        {{4850}, "Stammdaten Lieferanten"},
        {{5757}, "Sonder-Preisliste (", 5720},
        {{950}, "Offene Bestellungen (", 920},
        {{2550}, "Lagerverwaltung (", 2520},
        {{6550}, "Bargeld-Verwaltung"},
        {{3840, 3850}, "Seriennummern-Verwaltung"},
    };
    return table;
}

bool IsReportList(int list)
{
    // Existence is tested first so that the kind is queried only for a control that is there.
    return ui::ControlExists(list) && ui::ControlKindOf(list) == ui::ControlKind::ReportList;
}

// The titled columns: those before the first column without a title.
std::vector<ScreenColumn> TitledColumns(int list)
{
    std::vector<ScreenColumn> columns;
    const int count = ui::ListColumnCount(list);
    for (int j = 0; j < count; ++j) {
        // Row -1 reads the column heading; the first empty heading ends the scan, so later columns
        // are neither printed nor exported even when titled.
        const QString title = ui::ListCellText(list, -1, j);
        if (title.isEmpty())
            break;
        columns.push_back({title, ui::ListColumnWidth(list, j)});
    }
    return columns;
}

} // namespace

QString ListTitle(int list)
{
    // Document kinds are checked first, so an info center list of a document kind gets
    // "Belegliste" plus its label even if the table also holds that number.
    for (const DocumentKindInfo& info : DocumentKindTable())
        if (list == info.infoCenterList)
            return QStringLiteral("Belegliste ") + DocLabels.DocLabel[static_cast<size_t>(info.labelIndex)];
    // Entries are searched in order and the first one containing the list wins; for example list
    // 1240 gives "Auswertungen Kunden (" + the text of control 1220 + ")".
    for (const TitleEntry& entry : TitleTable()) {
        if (std::find(entry.lists.begin(), entry.lists.end(), list) == entry.lists.end())
            continue;
        const QString title = QString::fromUtf8(entry.title);
        if (entry.field == 0)
            return title;
        return title + ui::ControlText(entry.field) + QLatin1Char(')');
    }
    return QString();
}

ListJobOutcome PrintList(int list)
{
    if (!IsReportList(list))
        return ListJobOutcome::NoList;
    // Read before the printer dialog; a cancelled dialog returns Cancelled with nothing drawn.
    const std::vector<ScreenColumn> columns = TitledColumns(list);
    if (pp::AskPrinter() == 0)
        return ListJobOutcome::Cancelled;

    const int rows = ui::ListRowCount(list);
    std::vector<PrintedColumn> placed;
    std::vector<bool> numberColumn(columns.size(), false);
    for (size_t j = 0; j < columns.size(); ++j)
        numberColumn[j] = rows > 0 && IsNumberCell(ui::ListCellText(list, 0, static_cast<int>(j)));

    // A column whose first row holds a number has its title right-aligned,
    // on every page alike.
    ListPage page({ListTitle(list), QStringLiteral("Vendrana Listendruck"), PlaceListPrintCompany, PlaceListPrintCompanyWithLanguage, {}},
                  [&](ListPageFrame& frame, int y) {
                      // placed is filled on the first heading block, which Begin draws, because
                      // the layout needs the frame's column unit in device pixels; later pages
                      // reuse it. The rows below index placed, so they rely on that first heading.
                      if (placed.empty())
                          placed = LayOutColumns(columns, frame.C());
                      for (size_t j = 0; j < columns.size(); ++j) {
                          if (numberColumn[j])
                              frame.TextRight(placed[j].right, y, columns[j].title);
                          else
                              frame.Text(placed[j].left, y, columns[j].title);
                      }
                  });
    if (!page.Begin())
        return ListJobOutcome::NotStarted;
    for (int r = 0; r < rows; ++r) {
        page.BreakUnlessRoom();
        // The font is set per row because a page break may draw the heading block in other fonts.
        page.Font(HeadingFont);
        for (size_t j = 0; j < columns.size(); ++j) {
            QString text = ui::ListCellText(list, r, static_cast<int>(j));
            if (text.isEmpty())
                continue;
            // Numbers print whole, also when wider than their column; other
            // texts are cut to the room of their column.
            if (IsNumberCell(text)) {
                page.TextRight(placed[j].right, page.RowY(), text);
                continue;
            }
            const int width = pp::MeasureTextWidth(text);
            // Example: a column 300 pixels wide and a 600-pixel text of 40 characters keeps 15
            // characters; a keep of 0 leaves an empty text, which is skipped.
            const int keep = KeptCharacters(placed[j].width, width, static_cast<int>(text.size()));
            if (keep < text.size())
                text = text.left(keep);
            if (!text.isEmpty())
                page.Text(placed[j].left, page.RowY(), text);
        }
        // Each row advances 100 virtual units whether or not any of its cells drew text.
        page.Advance(100);
    }
    // A failed finish is reported as NotStarted, the same outcome as a job that never began.
    return page.Finish() ? ListJobOutcome::Done : ListJobOutcome::NotStarted;
}

ListJobOutcome ExportList(int list)
{
    if (!IsReportList(list))
        return ListJobOutcome::NoList;
    const QString chosen = ui::AskFileToSave(ProductName, QStringLiteral("Listenexport"), QStringLiteral("Text (*.txt)|*.txt"), 0);
    if (chosen.isEmpty())
        return ListJobOutcome::Cancelled;
    const QString path = ExportFilePath(chosen);
    // The database, its copies and the installation's files are never an
    // export's target, whatever the user confirmed in the dialog.
    if (const QString refusal = RefusalToWrite(path, ChosenFileUse::Export); !refusal.isEmpty()) {
        ShowAppMessage(MessageText()
                           .Fixed(QStringLiteral("Exportdatei kann nicht erstellt werden."))
                           .Break()
                           .Fixed(refusal)
                           .Compose());
        return ListJobOutcome::Failed;
    }

    transfer::OpenExportProgressWindow();
    const int total = ui::ListRowCount(list);
    // The bar's maximum is the row count read now; the row callback stops at this count even if
    // the list holds more rows.
    ui::SetControlAttribute(transfer::ExportProgressBar, ui::ProgressMaximum, total);
    const std::vector<ScreenColumn> columns = TitledColumns(list);
    const int n = static_cast<int>(columns.size());
    auto closeProgress = [] {
        if (ui::WindowExists(ExportProgressWindowNo))
            ui::DestroyNumberedWindow(ExportProgressWindowNo);
    };

    // Shared by both file creations: without a language file the fixed German text is used, and
    // the system's failure reason, when there is one, is added translated.
    const auto reportCannotCreate = [&closeProgress] {
        const MessageText text = MessageText()
                                     .Fixed(QStringLiteral("Exportdatei kann nicht erstellt werden."))
                                     .Blank()
                                     .Break()
                                     .Fixed(QStringLiteral("Eventuell wird die Datei von einem anderen Programm gerade benutzt!"));
        const QString reason = platform::os::FileWriteFailureText(platform::os::LastFileWriteFailure());
        // The export writes no log row for its messages.
        ShowAppMessage((HasLanguageFile() ? text.Compose()
                                          : QStringLiteral("Exportdatei kann nicht erstellt werden.") + LineBreak +
                                                QStringLiteral("Eventuell wird die Datei von einem anderen Programm gerade benutzt!"))
                       + (reason.isEmpty() ? QString() : LineBreak + TranslateText(reason)));
        closeProgress();
    };
    if (!platform::os::CreateFileForWriting(kListExportFile, path)) {
        reportCannotCreate();
        return ListJobOutcome::Failed;
    }

    QStringList cells;
    cells.reserve(n);
    for (const ScreenColumn& column : columns)
        cells.append(column.title);
    // The progress is shown in steps: the window is not repainted while the
    // rows are written anyway, and a text per row would cost more than the row.
    // The lines are written a block at a time.
    const int step = std::max(1, total / 100);
    constexpr qsizetype kBlock = 1 << 16;
    QByteArray block;
    // The extra 4096 bytes leave room for the line that pushes the block past kBlock before it is
    // written.
    block.reserve(kBlock + 4096);
    const auto writeBlock = [&block] {
        const bool done = platform::os::WriteBytes(kListExportFile, block);
        block.resize(0);
        return done;
    };
    // Writes the whole list in `encoding`; false in `fits` when a character
    // has no byte in the code page (nothing more is written then).
    const auto writeList = [&](ExportEncoding encoding, bool& fits) {
        fits = true;
        block.resize(0);
        if (encoding == ExportEncoding::Utf8)
            block.append(kUtf8ByteOrderMark);
        fits = AppendExportLine(block, cells, encoding);
        block += "\r\n";
        bool done = fits;
        // A header that does not fit the code page returns true with fits false: no write failed,
        // so the caller retries in UTF-8.
        if (!done)
            return true;
        (void)ui::ForEachListRow(list, n, [&](int r, const QStringList& rowCells) {
            // Returning false stops ForEachListRow; this happens at total, on a cell the encoding
            // cannot hold, or after a failed block write.
            if (r >= total)
                return false;
            if (!AppendExportLine(block, rowCells, encoding)) {
                fits = false;
                return false;
            }
            block += "\r\n";
            if (block.size() >= kBlock)
                done = writeBlock();
            // The last row is always reported, so the label ends at total of total even when total
            // is not a multiple of step.
            if ((r + 1) % step == 0 || r + 1 == total) {
                ui::SetControlText(transfer::ExportProgressLabel, ExportProgressText(r + 1, total));
                ui::SetControlState(transfer::ExportProgressBar, r + 1);
            }
            return done;
        });
        // The rest of the block is written only after a complete run; after a misfit it is
        // dropped, since the file is written again.
        if (done && fits && !block.isEmpty())
            done = writeBlock();
        return done;
    };
    bool fits = true;
    bool written = writeList(ExportEncoding::Windows1252, fits);
    // Blocks written before the misfit are already in the file, so it is discarded and created
    // anew instead of continued. A write failure in the first pass skips the retry.
    if (written && !fits) {
        // A character the code page lacks: the file is written again as UTF-8.
        (void)platform::os::DiscardFileNumber(kListExportFile);
        if (!platform::os::CreateFileForWriting(kListExportFile, path)) {
            reportCannotCreate();
            return ListJobOutcome::Failed;
        }
        written = writeList(ExportEncoding::Utf8, fits);
    }
    // With no rows the callback never updates the label, so it is set here to "0 von 0 Datensätze
    // exportiert".
    if (total == 0)
        ui::SetControlText(transfer::ExportProgressLabel, ExportProgressText(0, 0));
    // A file that stopped half way would pass for the whole list: only a
    // whole one replaces the file the user named.
    const bool closed = written && platform::os::CloseFileNumber(kListExportFile);
    if (!written)
        (void)platform::os::DiscardFileNumber(kListExportFile); // told below
    closeProgress();

    // One message covers both a failed write and a failed close; it names the path and adds the
    // failure reason when one is known.
    if (!written || !closed) {
        MessageText text = MessageText()
                                     .Fixed(QStringLiteral("Listenexport fehlgeschlagen"))
                                     .Text(QStringLiteral(": "))
                                     .Value(path)
                                     .Break()
                                     .Fixed(QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden; eine vorhandene Datei blieb unverändert."));
        const QString reason = platform::os::FileWriteFailureText(platform::os::LastFileWriteFailure());
        if (!reason.isEmpty())
            text.Break().Fixed(reason);
        ShowAppMessage(text.Compose());
        return ListJobOutcome::Failed;
    }
    ShowAppMessage(MessageText().Fixed(QStringLiteral("Listenexport erfolgreich beendet")).Text(QStringLiteral("!")).Compose());
    return ListJobOutcome::Done;
}

} // namespace vendrana::reports::lists
