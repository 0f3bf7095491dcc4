/*
 * Builds and runs the modal search windows for articles, customers and suppliers, and offers the
 * same searches as plain reads without a window. Each search turns the typed text into an escaped
 * LIKE pattern in one SQL statement. Rows come through NextCells, which flattens line breaks, and
 * go either into a SearchRows result or straight into a list control. Customer and supplier
 * searches share RunPartnerSearch and differ only by a PartnerSearchDesign; the article search
 * adds a filter and an all-articles button when opened from a document's article field. A request
 * built from the target control sets the starting text and where the focus goes after a pick;
 * after the window is destroyed, PutIntoTarget writes the picked number into the target as if
 * typed.
 */
#include "app/masterdata/search_dialogs.h"
#include "app/base/message_places.h"
#include "app/base/keys.h"

#include "app/base/database_number.h"
#include "app/masterdata/special_prices.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_list_rows.h"

namespace vendrana::masterdata {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {
// SelectEditText's position past every text: the caret at the end.
constexpr int kCaretAtEnd = 268435455;
} // namespace

namespace {
// The typeface number loaded for the two partner buttons of the article search.
constexpr int kButtonFont = 33;

// Fields of the touch windows: a search started there begins empty.
bool IsTouchField(int control, int last)
{
    // Inclusive range from 8001 to `last`; the callers pass 8999 for partner searches and 8998 for
    // the article search.
    return control >= 8001 && control <= last;
}

QString TargetText(int target)
{
    // Empty when there is no target (<= 0) or the control no longer exists.
    return target > 0 && ui::ControlExists(target) ? ui::ControlText(target) : QString();
}

// The document window in front and its kind code, when there is one.
std::optional<int> FrontDocumentBase()
{
    // The kind code is the base that document field numbers are counted from (base +
    // DocFieldPartnerNo and similar).
    const std::optional<DocumentKind> kind = KindOfWindow(ui::ForegroundWindowNumber());
    if (!kind)
        return std::nullopt;
    return static_cast<int>(*kind);
}

// One search statement with its bound values.
struct SearchQuery {
    QString sql;
    db::Params params;
    // How many leading columns NextCells reads from each row; it must match the SELECT list.
    int columns;
};

// One pass over the text: a list takes thousands of cells, and almost none
// has a line break.
bool HasLineBreak(const QString& text)
{
    // The first comparison, `<= '\r'`, rejects nearly every character at once, so the two equality
    // tests run only for control characters.
    const auto* c = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = c + text.size();
    for (; c != end; ++c)
        if (*c <= u'\r' && (*c == u'\r' || *c == u'\n'))
            return true;
    return false;
}

// Moves `q` to its next row and puts the row's cells into `cells` in place
// of what they held (written into their buffers where they fit), each made
// safe for a list; false after the last row or on failure.
bool NextCells(db::Query& q, int columns, QStringList& cells)
{
    if (!q.NextRow())
        return false;
    // resize keeps the strings already there, so ReadColumnText can reuse their buffers from the
    // previous row.
    cells.resize(columns);
    for (int c = 0; c < columns; ++c) {
        QString& cell = cells[c];
        q.ReadColumnText(c, cell);
        if (HasLineBreak(cell))
            cell = ListCellText(cell);
    }
    return true;
}

SearchRows ReadSearchRows(const SearchQuery& query, int limit)
{
    SearchRows result;
    db::Query q = db::QueryDatabase(kDb, query.sql, query.params);
    QStringList cells;
    // limit <= 0 reads every row. The limit is tested before NextCells, so with limit 50 the 51st
    // row is never fetched.
    while ((limit <= 0 || static_cast<int>(result.rows.size()) < limit) && NextCells(q, query.columns, cells)) {
        result.rows.push_back(std::move(cells));
        // Reset after the move, so the next row starts from an empty list rather than a moved-from
        // one.
        cells = QStringList();
    }
    // Read after the loop, so it tells a failure apart from the end of rows. Rows read before a
    // failure stay in the result.
    result.ok = q.ok();
    if (!result.ok)
        result.error = q.error();
    return result;
}

struct ListFill {
    int rows = 0;
    bool ok = true;
    QString error;
};

// Puts the rows of `query` (at most `limit`, <= 0: all) into `list` in place
// of its rows, as they are read.
ListFill FillListFromQuery(int list, const SearchQuery& query, int limit)
{
    ListFill fill;
    db::Query q = db::QueryDatabase(kDb, query.sql, query.params);
    (void)ui::FillListRows(list, [&](QStringList& cells) {
        // The same limit is also in the SQL; this cap stops the fill if more rows come back.
        if ((limit > 0 && fill.rows >= limit) || !NextCells(q, query.columns, cells))
            return false;
        ++fill.rows;
        return true;
    });
    fill.ok = q.ok();
    if (!fill.ok)
        fill.error = q.error();
    return fill;
}

// The same, a failed read reported at `place`. Returns the rows listed.
int FillListFromQuery(int list, const SearchQuery& query, int limit, int place)
{
    const ListFill fill = FillListFromQuery(list, query, limit);
    if (!fill.ok)
        ReportQueryFailure(place, fill.error);
    return fill.rows;
}

// LIMIT for a bound limit (-1: all rows).
QString LimitParam(int limit)
{
    // SQLite treats a negative LIMIT as no limit. The value is bound as text, so the statements
    // CAST it to INTEGER.
    return platform::IntegerToText(limit > 0 ? limit : -1);
}

// Articles whose description or number contains the text, variants left out.
SearchQuery ArticleQuery(const QString& text, int limit)
{
    // One pattern is bound to both columns. Articles whose number begins with '*' are the variants
    // the search leaves out.
    const QString pattern = ContainsPattern(text);
    return {QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung FROM Artikel"
                           " WHERE (Artikelbezeichnung LIKE ? ESCAPE '\\' OR Artikelnummer LIKE ? ESCAPE '\\')"
                           " AND substr(Artikelnummer, 1, 1) <> '*' LIMIT CAST(? AS INTEGER)"),
            {pattern, pattern, LimitParam(limit)}, 2};
}

SearchQuery CustomerQuery(const QString& text, int limit)
{
    // Customers match by name or place, not by number; the supplier query below works the same
    // way.
    const QString pattern = ContainsPattern(text);
    return {QStringLiteral("SELECT Kundennummer, Name1, PLZ, Ort, Strasse FROM Kunden"
                           " WHERE Name1 LIKE ? ESCAPE '\\' OR Ort LIKE ? ESCAPE '\\' LIMIT CAST(? AS INTEGER)"),
            {pattern, pattern, LimitParam(limit)}, 5};
}

SearchQuery SupplierQuery(const QString& text, int limit)
{
    const QString pattern = ContainsPattern(text);
    return {QStringLiteral("SELECT LiefNr, Name1, PLZ, Ort FROM Lieferanten"
                           " WHERE Name1 LIKE ? ESCAPE '\\' OR Ort LIKE ? ESCAPE '\\' LIMIT CAST(? AS INTEGER)"),
            {pattern, pattern, LimitParam(limit)}, 4};
}

// Every article but the variants, in the table's order.
SearchQuery AllArticlesQuery()
{
    // No LIMIT and no ORDER BY, so rows come in whatever order the table yields them.
    return {QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung FROM Artikel"
                           " WHERE substr(Artikelnummer, 1, 1) <> '*'"),
            {}, 2};
}

// The picked number reaches the target as if typed: text, clipboard, and
// the focus passes through the target and on, so that the target's
// focus-lost handler loads the record. Called after the dialog is gone, so
// that the focus moves inside the window that becomes active again.
void PutIntoTarget(int target, int focusAfterPick, const QString& number)
{
    // The clipboard gets the number even when the target no longer exists.
    ui::CopyTextToClipboard(number);
    if (target <= 0 || !ui::ControlExists(target))
        return;
    ui::SetControlText(target, number);
    ui::FocusControl(target);
    // Let the window behind become active again, so that the target really
    // holds the focus before it moves on (and reports losing it).
    ui::ProcessPendingUiEvents();
    // The control after the target is enabled and focused, so the target loses the focus and its
    // handler runs.
    if (focusAfterPick > 0 && ui::ControlExists(focusAfterPick)) {
        ui::SetControlDisabled(focusAfterPick, false);
        ui::FocusControl(focusAfterPick);
    }
}

std::optional<QString> SelectedNumber(int list)
{
    // The first selected row wins. Column 0 holds the number in each search list.
    const QList<int> rows = ui::SelectedListRows(list);
    if (rows.isEmpty())
        return std::nullopt;
    return ui::ListCellText(list, rows.first(), 0);
}

void CloseWindow(int window)
{
    // Checked, so it may be called for a window that is already gone.
    if (ui::WindowExists(window))
        ui::DestroyNumberedWindow(window);
}

int ParentWindow()
{
    const int front = ui::ForegroundWindowNumber();
    // A negative number means no foreground window; the main window then becomes the parent.
    return front >= 0 ? front : static_cast<int>(MainWindowNo);
}

// ---------------------------------------------------------------------------
// Article search: filter and all articles

void FilterBoughtArticles(const ArticleSearchRequest& request)
{
    int kept = 0;
    int row = 0;
    const int count = ui::ListRowCount(ArticleSearchList);
    // `i` counts every starting row, while `row` moves on only past kept rows, because removing a
    // row moves the next one up. For example, with rows A, B, C where B was not bought: A is kept
    // and row becomes 1; B is removed at 1; C now sits at 1 and is read there.
    for (int i = 0; i < count; ++i) {
        const QString article = ui::ListCellText(ArticleSearchList, row, 0);
        ui::SetStatusText(ArticleSearchStatusBar, 1,
                          QStringLiteral("Filterfunktion aktiv (") + article + QLatin1Char(')'));
        // One or two database reads per listed article. A failed read drops the row and is
        // reported by PartnerBoughtArticle.
        if (PartnerBoughtArticle(request.partnerKind, request.partnerNo, article)) {
            ++kept;
            ui::SetStatusText(ArticleSearchStatusBar, 1, platform::IntegerToText(kept)
                                                             + QStringLiteral(" Artikel gefunden (") + article
                                                             + QLatin1Char(')'));
            ++row;
        } else {
            ui::RemoveListRow(ArticleSearchList, row);
        }
    }
    ui::SetStatusText(ArticleSearchStatusBar, 1,
                      platform::IntegerToText(ui::ListRowCount(ArticleSearchList)) + QStringLiteral(" Artikel gefunden"));
}

void ListAllArticles()
{
    // Limit 0 lists every article. The status names the last listed number.
    const ListFill fill = FillListFromQuery(ArticleSearchList, AllArticlesQuery(), 0);
    QString status = platform::IntegerToText(fill.rows) + QStringLiteral(" Artikel gefunden");
    if (fill.rows > 0)
        status += QStringLiteral(" (") + ui::ListCellText(ArticleSearchList, fill.rows - 1, 0) + QLatin1Char(')');
    ui::SetStatusText(ArticleSearchStatusBar, 1, status);
    if (!fill.ok)
        ReportQueryFailure(PlaceSearchListFill, fill.error);
}

// ---------------------------------------------------------------------------
// Customer and supplier search: one design, two tables

struct PartnerSearchDesign {
    int window;
    QString title;
    int list, textLabel, text, ok, cancel, okCaption, cancelCaption;
    std::vector<std::pair<QString, int>> columns;
    // Builds the search statement from the typed text and the row limit; both list fills call it.
    SearchQuery (*query)(const QString&, int);
    // Separate places tell whether a failed read came from the first fill or from a refill after
    // typing.
    int openPlace, refillPlace;
    bool cancelEmptiesTarget; // customers: Abbrechen empties the target
    bool cancelFocusesTarget; // suppliers: Abbrechen gives it the focus
};

const PartnerSearchDesign& CustomerSearchDesign()
{
    // Built once on first use and kept for the program's lifetime, so the returned reference stays
    // valid.
    static const PartnerSearchDesign design{
        CustomerSearchWindowNo, QStringLiteral("Kundensuche"), CustomerSearchList, CustomerSearchTextLabel,
        CustomerSearchText, CustomerSearchOk, CustomerSearchCancel, CustomerSearchOkCaption,
        CustomerSearchCancelCaption,
        {{QStringLiteral("Kunden-Nr."), 80}, {QStringLiteral("Name"), 225}, {QStringLiteral("PLZ"), 50},
         {QStringLiteral("Ort"), 100}, {QStringLiteral("Strasse"), 100}},
        &CustomerQuery, PlaceCustomerSearchOpen, PlaceCustomerSearchRefill, true, false};
    return design;
}

const PartnerSearchDesign& SupplierSearchDesign()
{
    static const PartnerSearchDesign design{
        SupplierSearchWindowNo, QStringLiteral("Lieferantensuche"), SupplierSearchList, SupplierSearchTextLabel,
        SupplierSearchText, SupplierSearchOk, SupplierSearchCancel, SupplierSearchOkCaption,
        SupplierSearchCancelCaption,
        {{QStringLiteral("Lief.-Nr."), 80}, {QStringLiteral("Name"), 275}, {QStringLiteral("PLZ"), 60},
         {QStringLiteral("Ort"), 125}},
        &SupplierQuery, PlaceSupplierSearchOpen, PlaceSupplierSearchRefill, false, true};
    return design;
}

// Esc closes a search as its close box does (the target keeps its text),
// however the search was opened: by a button, a key, or a key field whose
// unknown number opened it when the field lost the focus.
void BindEscape(int window)
{
    ui::AddKeyboardShortcut(window, ui::KeyEscape, CmdCloseWindowKey);
}

bool ClosesSearch(const ui::Event& event)
{
    return event.kind == ui::EventCloseWindow || (event.kind == ui::EventCommand && event.number == CmdCloseWindowKey);
}

void FillPartnerList(const PartnerSearchDesign& design, const QString& text, int place)
{
    FillListFromQuery(design.list, design.query(text, PartnerSearchLimit), PartnerSearchLimit, place);
}

std::optional<QString> RunPartnerSearch(const PartnerSearchDesign& design, const PartnerSearchRequest& request)
{
    ui::CreateNumberedWindow(design.window, 216, 1, 600, 400, design.title,
                             ui::PlacedDialogStyle, ParentWindow());
    ui::CreateReportList(design.list, 20, 20, 550, 250, ui::ListGridLines | ui::ListHeaderDragDrop | ui::ListFullRowSelect);
    for (const auto& [title, width] : design.columns)
        ui::AddListColumn(design.list, title, width);
    ui::MakeListSortable(design.list);
    ui::CreateLabel(design.textLabel, 20, 280, 160, 20, QStringLiteral("Suchbegriff"));
    ui::CreateTextField(design.text, 20, 300, 550, 20, request.initialText);
    CreateOkPictureButton(design.ok, 20, 330, design.okCaption, design.ok);
    CreateCancelPictureButton(design.cancel, 160, 330, design.cancelCaption, design.cancel);
    HideButtonCaptions(design.window);
    ui::FocusControl(design.text);
    // The search text is what the user typed in the key field: his next
    // keys go on after it (no proposal to type over).
    ui::SelectEditText(design.text, kCaretAtEnd, kCaretAtEnd);
    // The first fill uses the text taken from the target. Each text change after that refills the
    // list from the whole current text.
    FillPartnerList(design, request.initialText, design.openPlace);
    BindEscape(design.window);
    FinishWindow(design.window);

    std::optional<QString> picked;
    bool cancelled = false;
    // Close box and Esc leave with `cancelled` false, so the target keeps its text. OK or a double
    // click with no row selected leaves with nothing picked, and the target is left untouched as
    // well.
    ui::RunModal(design.window, [&](const ui::Event& event) {
        if (ClosesSearch(event))
            return ui::ModalStep::Leave;
        if (ui::IsControlAction(event, design.text, ui::ActionTextChanged)) {
            FillPartnerList(design, ui::ControlText(design.text), design.refillPlace);
            return ui::ModalStep::Continue;
        }
        if (ui::IsClickOn(event, design.ok) || ui::IsControlAction(event, design.list, ui::ActionDoubleClick)) {
            picked = SelectedNumber(design.list);
            return ui::ModalStep::Leave;
        }
        if (ui::IsClickOn(event, design.cancel)) {
            cancelled = true;
            return ui::ModalStep::Leave;
        }
        return ui::ModalStep::Continue;
    });
    // Destroyed before PutIntoTarget, so the focus moves inside the window that becomes active
    // again.
    CloseWindow(design.window);
    const int target = request.targetControl;
    if (picked) {
        PutIntoTarget(target, request.focusAfterPick, *picked);
    } else if (cancelled && target > 0 && ui::ControlExists(target)) {
        if (design.cancelEmptiesTarget)
            ui::SetControlText(target, QString());
        if (design.cancelFocusesTarget)
            ui::FocusControl(target);
    }
    return picked;
}

PartnerSearchRequest PartnerRequestFor(int target, bool emptyForTouch, int evaluationField, int evaluationNext)
{
    PartnerSearchRequest request;
    request.targetControl = target;
    // Touch fields start empty only when `emptyForTouch` is set, which the customer request does
    // and the supplier request does not.
    request.initialText = emptyForTouch && IsTouchField(target, 8999) ? QString() : TargetText(target);
    const std::optional<int> base = FrontDocumentBase();
    // A document's partner field hands on to its address field, the evaluation field to its given
    // next control, and any other target to the next control number.
    if (base && target == *base + DocFieldPartnerNo)
        request.focusAfterPick = *base + DocFieldAddress;
    else if (target == evaluationField)
        request.focusAfterPick = evaluationNext;
    else if (target > 0)
        request.focusAfterPick = target + 1;
    return request;
}
} // namespace

// ---------------------------------------------------------------------------
// Reads

QString ContainsPattern(const QString& text)
{
    // Escapes %, _ and backslash with a backslash to match "ESCAPE '\\'", then wraps the text in %
    // for a contains search. For example, "10%" becomes "%10\%%".
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString ListCellText(const QString& value)
{
    if (!HasLineBreak(value))
        return value;
    // CR LF, CR and LF each become one blank.
    QString cell(value.size(), Qt::Uninitialized);
    QChar* out = cell.data();
    const QChar* in = value.constData();
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = in[i];
        if (c == QLatin1Char('\r') && i + 1 < size && in[i + 1] == QLatin1Char('\n'))
            continue; // the LF after it becomes the blank
        *out++ = c == QLatin1Char('\r') || c == QLatin1Char('\n') ? QLatin1Char(' ') : c;
    }
    cell.truncate(out - cell.constData());
    return cell;
}

SearchRows FindArticles(const QString& text, int limit)
{
    // The limit goes both into the SQL and to the reader.
    return ReadSearchRows(ArticleQuery(text, limit), limit);
}

SearchRows AllArticles()
{
    return ReadSearchRows(AllArticlesQuery(), 0);
}

SearchRows FindCustomers(const QString& text, int limit)
{
    return ReadSearchRows(CustomerQuery(text, limit), limit);
}

SearchRows FindSuppliers(const QString& text, int limit)
{
    return ReadSearchRows(SupplierQuery(text, limit), limit);
}

bool PartnerBoughtArticle(PartnerKind partner, const QString& partnerNo, const QString& articleNo)
{
    // A failed read counts as "not bought" (the row leaves the list) and is reported.
    auto bought = [&](const char* head, const char* pos, const char* partnerColumn, int place) {
        // The table and column names come only from the literals passed below; the partner and
        // article numbers are bound.
        const QString sql = QStringLiteral("SELECT 1 FROM %1 h JOIN %2 p ON p.BelegNr = h.BelegNr"
                                           " WHERE h.%3 = ? AND p.ArtNr = ? LIMIT 1")
                                .arg(QLatin1String(head), QLatin1String(pos), QLatin1String(partnerColumn));
        db::Query q = db::QueryDatabase(kDb, sql, {partnerNo, articleNo});
        if (q.NextRow())
            return true;
        if (!q.ok())
            ReportQueryFailure(place, q.error());
        return false;
    };
    if (partner == PartnerKind::Supplier)
        return bought("ER_Head", "ER_Pos", "LiefNr", PlaceSupplierBoughtArticle);
    // For customers, invoices are read first; cash sales are read only when no invoice row is
    // found.
    return bought("Rechnung_Head", "Rechnung_Pos", "Kundennummer", PlaceCustomerInvoicedArticle)
           || bought("Barverkauf_Head", "Barverkauf_Pos", "Kundennummer", PlaceCustomerCashSaleArticle);
}

// ---------------------------------------------------------------------------
// Requests

ArticleSearchRequest ArticleSearchRequestFor(int target)
{
    ArticleSearchRequest request;
    request.targetControl = target;
    request.initialText = IsTouchField(target, 8998) ? QString() : TargetText(target);
    const std::optional<int> base = FrontDocumentBase();
    // The partner buttons are offered only for a document's article field; the partner number
    // comes from that document's partner field as UpperKey gives it.
    if (base && target == *base + DocFieldArticleNo) {
        request.offerPartnerButtons = true;
        request.partnerNo = UpperKey(TargetText(*base + DocFieldPartnerNo));
        request.partnerKind = PartnerKindOfDocBase(*base, PrintOptionSet(PrintOption::PrintOptInquiryToCustomers));
    }
    // The article evaluation's key field hands over to its filter button.
    if (target == 1320)
        request.focusAfterPick = 1390;
    else if (target > 0)
        request.focusAfterPick = target + 1;
    return request;
}

PartnerSearchRequest CustomerSearchRequestFor(int target)
{
    // Customer touch fields start empty; 1220 hands on to 1290 after a pick.
    return PartnerRequestFor(target, true, 1220, 1290);
}

PartnerSearchRequest SupplierSearchRequestFor(int target)
{
    // Supplier touch fields keep their text; 1820 hands on to 1890 after a pick.
    return PartnerRequestFor(target, false, 1820, 1890);
}

// ---------------------------------------------------------------------------
// Article search

int FillArticleSearchList(const QString& text, int limit, int place)
{
    // The limit bounds both the SQL and the list fill; a failed read is reported at `place`.
    return FillListFromQuery(ArticleSearchList, ArticleQuery(text, limit), limit, place);
}

void OpenArticleSearchWindow(const ArticleSearchRequest& request)
{
    const int window = ArticleSearchWindowNo;
    ui::CreateNumberedWindow(window, 216, 0, 600, 400, QStringLiteral("Artikelsuche"), ui::DialogStyle,
                             ParentWindow());
    ui::CreateReportList(ArticleSearchList, 40, 10, 500, 250,
                         ui::ListGridLines | ui::ListHeaderDragDrop | ui::ListFullRowSelect);
    ui::AddListColumn(ArticleSearchList, QStringLiteral("ArtNr"), 100);
    ui::AddListColumn(ArticleSearchList, QStringLiteral("Artikelbezeichnung"), 390);
    ui::MakeListSortable(ArticleSearchList);
    ui::CreateLabel(ArticleSearchTextLabel, 40, 270, 500, 20, QStringLiteral("Suchbegriff"));
    ui::CreateTextField(ArticleSearchText, 40, 290, 500, 20, request.initialText);
    CreateOkPictureButton(ArticleSearchOk, 40, 330, ArticleSearchOkCaption, ArticleSearchOk);
    CreateCancelPictureButton(ArticleSearchCancel, 180, 330, ArticleSearchCancelCaption, ArticleSearchCancel);
    HideButtonCaptions(window);
    if (request.offerPartnerButtons) {
        // The filter button's caption carries the partner number on a second line, so it uses
        // multi-line style.
        ui::LoadTypeface(kButtonFont, QStringLiteral("Arial"), 8, ui::FontBold);
        ui::CreateButton(ArticleSearchAllArticles, 320, 330, 100, 30, QStringLiteral("ALLE ARTIKEL"));
        ui::SetControlFont(ArticleSearchAllArticles, kButtonFont);
        ui::SetControlToolTip(ArticleSearchAllArticles, QStringLiteral("Alle Artikel werden angezeigt!"));
        ui::CreateButton(ArticleSearchFilter, 440, 330, 100, 30, QStringLiteral("FILTER ") + request.partnerNo,
                         ui::ButtonMultiLine);
        ui::SetControlFont(ArticleSearchFilter, kButtonFont);
        ui::SetControlToolTip(ArticleSearchFilter,
                              request.partnerKind == PartnerKind::Supplier
                                  ? QStringLiteral("Suchergebnis filtern: Nur Artikel, die bei Lieferant ")
                                        + request.partnerNo + QStringLiteral(" gekauft wurden")
                                  : QStringLiteral("Suchergebnis filtern: Nur Artikel, die von Kunde ")
                                        + request.partnerNo + QStringLiteral(" gekauft wurden"));
    }
    ui::AttachStatusBar(ArticleSearchStatusBar, window, {300, 300});
    ui::SetStatusText(ArticleSearchStatusBar, 0, ProductName + QLatin1Char(' ') + AppEnvironment.VersionText);
    ui::SetStatusText(ArticleSearchStatusBar, 1, QStringLiteral("Artikelsuche"));
    ui::FocusControl(ArticleSearchText);
    // The search text goes on with what the user typed in the key field.
    ui::SelectEditText(ArticleSearchText, kCaretAtEnd, kCaretAtEnd);
    // The opening fill is capped at ArticleSearchOpeningLimit, while refills after typing pass 0
    // and list every match.
    FillArticleSearchList(request.initialText, ArticleSearchOpeningLimit, PlaceArticleSearchOpen);
    BindEscape(window);
    FinishWindow(window);
}

std::optional<QString> RunArticleSearchDialog(const ArticleSearchRequest& request)
{
    OpenArticleSearchWindow(request);
    std::optional<QString> picked;
    bool cancelled = false;
    ui::RunModal(ArticleSearchWindowNo, [&](const ui::Event& event) {
        if (ClosesSearch(event))
            return ui::ModalStep::Leave;
        if (ui::IsControlAction(event, ArticleSearchText, ui::ActionTextChanged)) {
            FillArticleSearchList(ui::ControlText(ArticleSearchText), 0, PlaceArticleSearchText);
            return ui::ModalStep::Continue;
        }
        if (ui::IsClickOn(event, ArticleSearchOk) || ui::IsControlAction(event, ArticleSearchList, ui::ActionDoubleClick)) {
            picked = SelectedNumber(ArticleSearchList);
            return ui::ModalStep::Leave;
        }
        if (ui::IsClickOn(event, ArticleSearchCancel)) {
            cancelled = true;
            return ui::ModalStep::Leave;
        }
        // These buttons exist only with offerPartnerButtons; both keep the window open and work on
        // its list.
        if (request.offerPartnerButtons && ui::IsClickOn(event, ArticleSearchFilter))
            FilterBoughtArticles(request);
        else if (request.offerPartnerButtons && ui::IsClickOn(event, ArticleSearchAllArticles))
            ListAllArticles();
        return ui::ModalStep::Continue;
    });
    CloseWindow(ArticleSearchWindowNo);
    const int target = request.targetControl;
    // Unlike the partner designs, the article search's Abbrechen both empties the target and
    // focuses it.
    if (picked) {
        PutIntoTarget(target, request.focusAfterPick, *picked);
    } else if (cancelled && target > 0 && ui::ControlExists(target)) {
        ui::SetControlText(target, QString());
        ui::FocusControl(target);
    }
    return picked;
}

std::optional<QString> RunCustomerSearchDialog(const PartnerSearchRequest& request)
{
    // Customer design: Abbrechen empties the target without focusing it.
    return RunPartnerSearch(CustomerSearchDesign(), request);
}

std::optional<QString> RunSupplierSearchDialog(const PartnerSearchRequest& request)
{
    // Supplier design: Abbrechen focuses the target and keeps its text.
    return RunPartnerSearch(SupplierSearchDesign(), request);
}

} // namespace vendrana::masterdata
