// The number registries: commands, and the menu built from the command
// records, agree with the loop's command table; no number or name is given
// twice where it must be unique (commands, message places; the window
// numbers are checked in window_dispatch_tests.cpp).
#include "app/base/control_ranges.h"
#include "app/base/window_numbers.h"
#include "app/base/message_places.h"
#include "app/documents/dialogs/article_attribute_dialog.h"
#include "app/documents/dialogs/calculation_dialog.h"
#include "app/documents/dialogs/delivery_address_dialog.h"
#include "app/documents/dialogs/dialog_rules.h"
#include "app/documents/dialogs/document_status_dialog.h"
#include "app/documents/dialogs/text_editor_dialog.h"
#include "app/documents/openitems/dunning_window.h"
#include "app/documents/openitems/open_items_window.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/bill_of_materials.h"
#include "app/masterdata/company_window.h"
#include "app/masterdata/partner_window.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/masterdata/stock/goods_receipt_window.h"
#include "app/masterdata/stock/stock_print_dialogs.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/masterdata/stock/stocktaking_window.h"
#include "app/pos/cash_windows.h"
#include "app/pos/key_layout_dialogs.h"
#include "app/pos/key_layout_window.h"
#include "app/pos/operator_switch.h"
#include "app/pos/payment_dialogs.h"
#include "app/pos/till_window.h"
#include "app/pos/touch_document_rules.h"
#include "app/pos/touch_document_window.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/evaluations/overall_evaluation_window.h"
#include "app/reports/evaluations/serial_number_window.h"
#include "app/reports/lists/print_option_dialogs.h"
#include "app/shell/about_dialog.h"
#include "app/shell/data_export_window.h"
#include "app/shell/data_import_window.h"
#include "app/shell/form_texts_window.h"
#include "app/shell/options_window.h"
#include "app/shell/user_management_window.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/note_dialog.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/shell/commands.h"
#include "app/shell/login.h"
#include "app/shell/settings.h"
#include "app/shell/startup.h"
#include "app/shell/workspace/menu_model.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vendrana {
namespace {

// Reports every number that two entries of `entries` share, and every name.
template <typename Entries>
void ExpectUniqueNamesAndNumbers(const Entries& entries)
{
    std::map<int, std::string> numbers;
    std::set<std::string> names;
    for (const auto& [name, number] : entries) {
        const auto [it, inserted] = numbers.emplace(number, std::string(name));
        EXPECT_TRUE(inserted) << name << " and " << it->second << " share " << number;
        EXPECT_TRUE(names.insert(std::string(name)).second) << name << " is declared twice";
    }
}

TEST(CommandNumbers, AreUniqueByNumberAndName)
{
    ExpectUniqueNamesAndNumbers(AllCommandNumbers);
}

// Two places with one number make a report useless: the log cannot tell
// which statement failed.
TEST(MessagePlaces, AreUniqueByNumberAndName)
{
    ExpectUniqueNamesAndNumbers(AllMessagePlaces);
}

// The program's code (app/) without comment lines, by its path below the
// source folder.
std::vector<std::pair<std::string, QString>> ProgramCode()
{
    std::vector<std::pair<std::string, QString>> code;
    const QString root = QStringLiteral(VENDRANA_SOURCE_DIR) + QStringLiteral("/app");
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (QString& line : lines)
            if (line.trimmed().startsWith(QStringLiteral("//")))
                line.clear();
        code.emplace_back(QDir(QStringLiteral(VENDRANA_SOURCE_DIR)).relativeFilePath(path).toStdString(),
                          lines.join(QLatin1Char('\n')));
    }
    return code;
}

// The report calls of the program's code and the place numbers written out
// at them: the number, and the file and line of each call.
struct ReportCallScan {
    int calls = 0;
    std::map<int, std::vector<std::string>> literal;
};

// A call and the arguments that are place numbers, counted from 0.
using PlaceCall = std::pair<QString, std::vector<int>>;

// The report calls, which name their places from the registry.
const std::vector<PlaceCall>& ReportCalls()
{
    static const std::vector<PlaceCall> calls = {
        {QStringLiteral("ReportQueryFailure("), {0, 2}},
        {QStringLiteral("ReportUpdateFailure("), {1, 2}},
    };
    return calls;
}

// The report calls and the helpers of stores and handler groups that pass a
// place on to one (a failed read or write kept in a result, reported later).
const std::vector<PlaceCall>& CallsTakingAPlace()
{
    static const std::vector<PlaceCall> calls = [] {
        std::vector<PlaceCall> all = ReportCalls();
        all.insert(all.end(), {{QStringLiteral("ReadFailure("), {0, 1}},
                               {QStringLiteral(" Fail("), {1}},
                               {QStringLiteral("ReportRead("), {1}},
                               {QStringLiteral("ReportWriteFailure("), {1}},
                               {QStringLiteral("ReportPartnerWriteFailure("), {1}},
                               {QStringLiteral("placeRowExists("), {0}}});
        return all;
    }();
    return calls;
}

ReportCallScan ScanReportCalls(const std::vector<PlaceCall>& calls)
{
    ReportCallScan scan;
    for (const auto& [path, text] : ProgramCode()) {
        for (const auto& [call, placeArguments] : calls) {
            for (qsizetype at = text.indexOf(call); at >= 0; at = text.indexOf(call, at + 1)) {
                ++scan.calls;
                // The call's arguments at its own level, skipping texts and
                // nested calls.
                QStringList arguments{QString()};
                int depth = 0;
                bool inText = false;
                for (qsizetype i = at + call.size(); i < text.size(); ++i) {
                    const QChar c = text[i];
                    if (inText) {
                        if (c == QLatin1Char('\\'))
                            ++i; // the escaped character is no end of the text
                        else if (c == QLatin1Char('"'))
                            inText = false;
                        continue;
                    }
                    if (c == QLatin1Char('"')) {
                        inText = true;
                    } else if (c == QLatin1Char('(')) {
                        ++depth;
                    } else if (c == QLatin1Char(')')) {
                        if (depth-- == 0)
                            break;
                    } else if (c == QLatin1Char(',') && depth == 0) {
                        arguments << QString();
                        continue;
                    }
                    arguments.back() += c;
                }
                const std::string where = path + ":" + std::to_string(text.left(at).count(QLatin1Char('\n')) + 1);
                for (int index : placeArguments) {
                    if (index >= arguments.size())
                        continue;
                    bool isNumber = false;
                    const int number = arguments[index].trimmed().toInt(&isNumber);
                    if (isNumber && number != 0)
                        scan.literal[number].push_back(where);
                }
            }
        }
    }
    return scan;
}

std::string SiteList(const std::vector<std::string>& sites)
{
    std::string list;
    for (const std::string& site : sites)
        list += " " + site;
    return list;
}

// Every report call names its place from the registry: a number written out
// at a call is one a newcomer cannot find there, and may be given twice.
TEST(MessagePlaces, EveryReportCallNamesARegisteredPlace)
{
    const ReportCallScan scan = ScanReportCalls(ReportCalls());
    ASSERT_GT(scan.calls, 100) << "the scan of the code found too few report calls";
    for (const auto& [number, sites] : scan.literal)
        ADD_FAILURE() << number << " is written out at" << SiteList(sites)
                      << ": take it into app/base/message_places.h";
}

// One number names one place: a number written out at two calls, or written
// out where the registry has it, makes a report ambiguous (the log cannot
// tell which statement failed). A step reached from two code paths shares a
// registered entry.
TEST(MessagePlaces, NoNumberNamesTwoPlaces)
{
    const ReportCallScan scan = ScanReportCalls(CallsTakingAPlace());
    ASSERT_GT(scan.calls, 150) << "the scan of the code found too few calls";
    for (const auto& [number, sites] : scan.literal) {
        EXPECT_EQ(sites.size(), 1u) << number << " is given at" << SiteList(sites);
        for (const auto& [name, registered] : AllMessagePlaces)
            EXPECT_NE(number, registered) << name << " is written out as " << number << " at" << SiteList(sites);
    }
}

// The program's code as the compiler reads it: comments and the contents of
// texts blanked (lines kept), and the bodies of enums too, whose numbers are
// controls and kinds, never places.
QString CodeWithoutCommentsTextsAndEnums(const QString& text)
{
    QString code = text;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const auto blankUntil = [&code](qsizetype from, qsizetype to) {
            for (qsizetype k = from; k < to && k < code.size(); ++k)
                if (code[k] != QLatin1Char('\n'))
                    code[k] = QLatin1Char(' ');
        };
        if (code.mid(i, 2) == QStringLiteral("//")) {
            const qsizetype end = code.indexOf(QLatin1Char('\n'), i);
            blankUntil(i, end < 0 ? code.size() : end);
            i = end < 0 ? code.size() : end;
        } else if (code.mid(i, 2) == QStringLiteral("/*")) {
            const qsizetype end = code.indexOf(QStringLiteral("*/"), i + 2);
            blankUntil(i, end < 0 ? code.size() : end + 2);
            i = end < 0 ? code.size() : end + 1;
        } else if (code[i] == QLatin1Char('"') || code[i] == QLatin1Char('\'')) {
            const QChar quote = code[i];
            qsizetype end = i + 1;
            while (end < code.size() && code[end] != quote)
                end += code[end] == QLatin1Char('\\') ? 2 : 1;
            blankUntil(i + 1, end);
            i = end;
        }
    }
    static const QRegularExpression enumHead(QStringLiteral("\\benum\\b[^{;]*\\{"));
    for (auto match = enumHead.globalMatch(code); match.hasNext();) {
        const qsizetype from = match.next().capturedEnd();
        qsizetype to = code.indexOf(QLatin1Char('}'), from);
        for (qsizetype k = from; k < (to < 0 ? code.size() : to); ++k)
            if (code[k] != QLatin1Char('\n'))
                code[k] = QLatin1Char(' ');
    }
    return code;
}

// The top-level arguments of the call whose opening parenthesis ends at
// `from`, in a text without comments and texts.
QStringList CallArguments(const QString& code, qsizetype from)
{
    QStringList arguments{QString()};
    for (int depth = 0; from < code.size(); ++from) {
        const QChar c = code[from];
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (depth-- == 0)
                break;
        } else if (c == QLatin1Char(',') && depth == 0) {
            arguments << QString();
            continue;
        }
        arguments.back() += c;
    }
    return arguments;
}

// Place numbers written out in the program's code, wherever they go (a
// screen table's field, a handler's constant, a store's write), by the
// number and its sites: every five-digit number (no control, window or
// command number has five digits outside the registries; the two numbers of
// arithmetic below are no places), every number given to a name that says
// it is a place (`kReadPlace = …`, `.insertPlace = …`, `place = a ? … : …`),
// and every number passed where a function or lambda of the program takes
// a place (a parameter `int …place…`).
std::map<int, std::vector<std::string>> PlacesWrittenOut()
{
    // The command parts (app/base/commands/) are registries too.
    static const std::set<std::string> registries = {"app/base/message_places.h", "app/base/window_numbers.h",
                                                     "app/base/control_ranges.h", "app/shell/commands.h"};
    const auto isRegistry = [](const std::string& path) {
        return registries.count(path) != 0 || path.starts_with("app/base/commands/");
    };
    static const std::set<int> arithmetic = {10000, 65536}; // a day as yyyymmdd, a colour's blue
    static const QRegularExpression fiveDigits(QStringLiteral("(?<![\\w.])([1-9][0-9]{4})(?![\\w.])"));
    static const QRegularExpression placeName(QStringLiteral("\\b\\w*[Pp]lace\\w*\\s*=(?!=)"));
    static const QRegularExpression number(QStringLiteral("(?<![\\w.])([1-9][0-9]{2,4})(?![\\w.])"));
    static const QRegularExpression declaration(
        QStringLiteral("\\b(\\w+)\\s*\\(([^()]*)\\)\\s*(?:const\\s*)?[;{]|\\b(\\w+)\\s*=\\s*\\[[^\\]]*\\]\\s*\\(([^()]*)\\)"));
    static const QRegularExpression placeParameter(QStringLiteral("\\bint\\s+\\w*[Pp]lace\\w*\\s*(=.*)?$"));

    std::vector<std::pair<std::string, QString>> code;
    for (const auto& [path, text] : ProgramCode())
        if (!isRegistry(path))
            code.emplace_back(path, CodeWithoutCommentsTextsAndEnums(text));
    // The functions and lambdas that take a place, and which of their
    // parameters do.
    std::map<QString, std::set<int>> takingAPlace;
    for (const auto& [path, text] : code) {
        for (auto match = declaration.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            const bool lambda = !m.captured(3).isEmpty();
            const QStringList parameters = m.captured(lambda ? 4 : 2).split(QLatin1Char(','));
            for (int i = 0; i < parameters.size(); ++i)
                if (placeParameter.match(parameters[i].trimmed()).hasMatch())
                    takingAPlace[m.captured(lambda ? 3 : 1)].insert(i);
        }
    }

    QStringList names;
    for (const auto& [name, parameters] : takingAPlace)
        names << name;
    const QRegularExpression calls(QStringLiteral("(?<!\\w)(%1)\\(").arg(names.join(QLatin1Char('|'))));

    std::map<int, std::vector<std::string>> found;
    for (const auto& [path, text] : code) {
        std::map<qsizetype, int> sites;
        const auto numbersIn = [&](const QString& value, qsizetype at) {
            for (auto n = number.globalMatch(value); n.hasNext();) {
                const auto m = n.next();
                sites[at + m.capturedStart(1)] = m.captured(1).toInt();
            }
        };
        for (auto match = fiveDigits.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            if (!arithmetic.count(m.captured(1).toInt()))
                sites[m.capturedStart(1)] = m.captured(1).toInt();
        }
        for (auto match = placeName.globalMatch(text); match.hasNext();) {
            const qsizetype from = match.next().capturedEnd();
            // The value given, up to the end of its statement or element.
            qsizetype to = from;
            for (int depth = 0; to < text.size(); ++to) {
                const QChar c = text[to];
                if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
                    ++depth;
                else if ((c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) && depth-- == 0)
                    break;
                else if ((c == QLatin1Char(';') || c == QLatin1Char(',')) && depth == 0)
                    break;
            }
            numbersIn(text.mid(from, to - from), from);
        }
        for (auto match = calls.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            const std::set<int>& parameters = takingAPlace.at(m.captured(1));
            const QStringList arguments = CallArguments(text, m.capturedEnd());
            // Where each argument starts, for its line.
            qsizetype at = m.capturedEnd();
            for (int i = 0; i < arguments.size(); ++i) {
                if (parameters.count(i))
                    numbersIn(arguments[i], at);
                at += arguments[i].size() + 1;
            }
        }
        for (const auto& [at, place] : sites)
            found[place].push_back(path + ":" + std::to_string(text.left(at).count(QLatin1Char('\n')) + 1));
    }
    // A place written as a text of its own (" 52303", "39933_"), which the
    // blanking of texts above hides.
    static const QRegularExpression placeText(QStringLiteral("\"\\s?([1-9][0-9]{4})_?\""));
    for (const auto& [path, text] : ProgramCode()) {
        if (isRegistry(path))
            continue;
        for (auto match = placeText.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            found[m.captured(1).toInt()].push_back(
                path + ":" + std::to_string(text.left(m.capturedStart(1)).count(QLatin1Char('\n')) + 1));
        }
    }
    return found;
}

// Every place number stands in the registry, whatever route it takes to its
// message: a number written out in a table or a constant of its own is one
// a newcomer cannot find there, and may be given twice.
TEST(MessagePlaces, NoPlaceIsWrittenOutOfTheRegistry)
{
    const auto found = PlacesWrittenOut();
    for (const auto& [number, sites] : found)
        ADD_FAILURE() << number << " is written out at" << SiteList(sites)
                      << ": take it into app/base/message_places.h";
}

// A new place takes the next free number of its module's block: the test
// prints it for each block, and fails for a place of a block that code
// outside the block's module uses.
TEST(MessagePlaces, NewPlacesLieInTheirModulesBlock)
{
    const std::vector<std::pair<std::string, QString>> code = ProgramCode();
    std::string next;
    for (std::size_t i = 0; i < AllMessagePlaceRanges.size(); ++i) {
        const MessagePlaceRange& range = AllMessagePlaceRanges[i];
        EXPECT_LE(range.first, range.last) << range.name;
        if (i > 0) {
            EXPECT_GT(range.first, AllMessagePlaceRanges[i - 1].last) << range.name;
        }
        int highest = range.first - 1;
        for (const auto& [name, number] : AllMessagePlaces) {
            if (number < range.first || number > range.last)
                continue;
            highest = std::max(highest, number);
            const QRegularExpression use(QStringLiteral("\\b%1\\b").arg(QString::fromLatin1(name.data(), name.size())));
            for (const auto& [path, text] : code) {
                if (path != "app/base/message_places.h" && text.contains(use)) {
                    EXPECT_EQ(path.rfind("app/" + std::string(range.folder) + "/", 0), 0u)
                        << name << " of " << range.name << " is used at " << path;
                }
            }
        }
        EXPECT_LT(highest, range.last) << range.name << " is full";
        next += " " + std::string(range.name) + " " + std::to_string(highest + 1) + ";";
    }
    // No place lies above the blocks, where no module would look for it.
    for (const auto& [name, number] : AllMessagePlaces)
        EXPECT_LE(number, AllMessagePlaceRanges.back().last) << name << " lies above every block";
    std::cout << "Next free message place:" << next << '\n';
}

TEST(CommandNumbers, MenuCommandsLieInTheTranslatedBand)
{
    for (const CommandRecord& record : MenuCommandRecords) {
        EXPECT_GE(record.command, FirstTranslatedCommand) << record.name;
        EXPECT_LE(record.command, LastTranslatedCommand) << record.name;
        EXPECT_TRUE(record.kindLabel ? record.kind.has_value() : record.caption[0] != '\0') << record.name;
    }
}

QStringList Labels()
{
    return {QStringLiteral("Angebot"), QStringLiteral("Auftrag"), QStringLiteral("Lieferschein"),
            QStringLiteral("Rechnung"), QStringLiteral("Barverkauf"), QStringLiteral("Bestellung"),
            QStringLiteral("Eingangsrechnung"), QStringLiteral("Anfrage")};
}

struct PlacedItem {
    int command;
    UserRight titleRight;
    UserRight itemRight;
    QString caption;
};

void CollectItems(const QVector<workspace::MenuItem>& items, UserRight titleRight, std::vector<PlacedItem>& out)
{
    for (const workspace::MenuItem& item : items) {
        if (!item.submenu.isEmpty())
            CollectItems(item.submenu, titleRight, out);
        else if (!item.isSeparator())
            out.push_back({item.command, titleRight, item.right, item.caption});
    }
}

// Every command in the menu exists in the loop's table and is guarded there
// by the right the menu asks for: otherwise a key would open what the menu
// hides, or the menu would show what the loop refuses. Each command stands in
// the menu once, and every menu command of the table is in the menu.
TEST(CommandTable, EveryMenuCommandIsInTheTableWithTheSameRight)
{
    const auto menu = workspace::FullMenu(Labels());
    std::vector<PlacedItem> placed;
    for (const workspace::MenuTitle& title : menu)
        CollectItems(title.items, title.right, placed);

    std::set<int> seen;
    for (const PlacedItem& item : placed) {
        EXPECT_TRUE(seen.insert(item.command).second) << item.command << " stands in the menu twice";
        const loop::CommandEntry* entry = loop::FindCommand(item.command);
        ASSERT_NE(entry, nullptr) << item.command << " is in the menu but not in the command table";
        EXPECT_EQ(workspace::MenuRightOfCommand(menu, item.command), std::optional<UserRight>(entry->right))
            << entry->name;
        // A title guarded by a right holds only commands of that right.
        EXPECT_TRUE(item.titleRight == UserRight::None || item.titleRight == entry->right) << entry->name;
        EXPECT_FALSE(item.caption.isEmpty()) << entry->name;
    }
    for (const loop::CommandEntry& entry : loop::CommandTable())
        EXPECT_TRUE(seen.count(entry.command)) << entry.name << " is in the table but not in the menu";
}

// Every menu record names the handler group that acts on it, and once the
// loop's handlers are installed each has its action, or its group's routes
// take it (and then it has no action, which would run it twice): a command
// without one would stand disabled in the menu and do nothing.
TEST(CommandTable, EveryMenuRecordHasItsAction)
{
    loop::ProcessStateGuard state;
    loop::InstallLoopHandlers();
    for (const CommandRecord& record : MenuCommandRecords) {
        EXPECT_NE(record.group, HandlerGroup::Count) << record.name << " names no handler group";
        if (record.byRoutes) {
            EXPECT_FALSE(loop::HasCommandAction(record.command)) << record.name << " is taken by routes and an action";
        } else {
            EXPECT_TRUE(loop::HasCommandAction(record.command))
                << record.name << " has no action: the menu would show it disabled";
        }
    }
}

// What a window's close box does is said on its line: a window whose line
// says `.closes = CloseAction::Cancel` has its cancel registered once the
// loop's handlers are installed, and no other window has one (its close box
// closes it like Esc).
TEST(WindowRecords, EachCloseActionIsTheOneItsLineDeclares)
{
    loop::ProcessStateGuard state;
    loop::InstallLoopHandlers();
    for (const auto& [name, window] : AllWindowNumbers) {
        if (CloseActionOf(window) == CloseAction::Cancel) {
            EXPECT_TRUE(loop::HasCloseAction(window)) << name << " declares its cancel, but registers none";
        } else {
            EXPECT_FALSE(loop::HasCloseAction(window))
                << name << " registers a close action: say `.closes = CloseAction::Cancel` on its line";
        }
    }
}

// A window's line names a menu command that opens it (the walk in
// window_blocks_tests.cpp runs it), one window a command; a block written
// backwards would be no block at all.
TEST(WindowRecords, CommandsAndBlocksOfTheLinesAreSound)
{
    std::map<int, std::string> windowOf;
    for (const WindowRecord& window : AllWindowRecords) {
        for (const ControlSpan& block : window.blocks)
            EXPECT_TRUE((block.first == 0 && block.last == -1) || block.first <= block.last)
                << window.name << ": the block " << block.first << ".." << block.last << " runs backwards";
        if (window.command == Command{})
            continue;
        EXPECT_NE(FindCommandRecord(window.command), nullptr) << window.name << " names no menu command";
        const auto [it, inserted] = windowOf.emplace(window.command, window.name);
        EXPECT_TRUE(inserted) << window.name << " and " << it->second << " name the same command";
        EXPECT_EQ(WindowOpenedBy(window.command), window.number) << window.name;
    }
}

TEST(CommandTable, CaptionsAndKeyLabelsComeFromTheRecords)
{
    const auto menu = workspace::FullMenu(Labels());
    const workspace::MenuItem& purchaseOrderUnderNew = menu.first().items.first().submenu[5];
    EXPECT_EQ(purchaseOrderUnderNew.command, CmdNewPurchaseOrderFromNew);
    EXPECT_EQ(purchaseOrderUnderNew.caption, QStringLiteral("Bestellung"));
    EXPECT_EQ(purchaseOrderUnderNew.shortcut, QStringLiteral("F9"));
    const workspace::MenuItem& restore = menu[8].items[3];
    EXPECT_EQ(restore.command, CmdRestoreDatabase);
    EXPECT_EQ(restore.caption, QString::fromUtf8("Datenbank rücksichern"));
    EXPECT_EQ(restore.right, UserRight::RightSettings);
    EXPECT_EQ(loop::ActionCommandOf(CmdNewInquiryFromNew), CmdNewInquiry);
    EXPECT_EQ(loop::ActionCommandOf(CmdNewInquiry), CmdNewInquiry);
    EXPECT_EQ(loop::ActionCommandOf(CmdPrintList), CmdPrintList);
}

// ---- control ranges ---------------------------------------------------------

bool SharesControlNumbers(int a, int b)
{
    for (const auto& [first, second] : WindowsSharingControlNumbers)
        if ((first == a && second == b) || (first == b && second == a))
            return true;
    return false;
}

// A window a line says it shares numbers with is another declared window
// whose blocks do meet its own: a share left behind when a block moved would
// let a later overlap pass unseen.
TEST(ControlRanges, EachSharingTheLinesNameIsAnOverlap)
{
    const std::vector<ControlRange> blocks = WindowControlBlocks();
    const auto overlap = [&blocks](int a, int b) {
        for (const ControlRange& x : blocks)
            for (const ControlRange& y : blocks)
                if (x.window == a && y.window == b && x.first <= y.last && y.first <= x.last)
                    return true;
        return false;
    };
    std::set<std::pair<int, int>> seen;
    for (const auto& pair : WindowsSharingControlNumbers) {
        const int named = pair.first;
        const int naming = pair.second;
        EXPECT_NE(named, naming) << naming << " names itself";
        EXPECT_TRUE(std::any_of(AllWindowNumbers.begin(), AllWindowNumbers.end(),
                                [named](const auto& entry) { return entry.second == named; }))
            << named << " is no window";
        EXPECT_TRUE(overlap(named, naming)) << "windows " << named << " and " << naming << " share no number";
        EXPECT_TRUE(seen.insert({std::min(named, naming), std::max(named, naming)}).second)
            << "windows " << named << " and " << naming << " are named twice";
    }
}

// A control number found in two open windows would make the focus keys and
// the shortcuts bound to control numbers act on the wrong one. The blocks
// derived from the document kind table count as well. The test prints the
// numbers no block takes, for the next window.
TEST(ControlRanges, BlocksOfDifferentWindowsDoNotOverlap)
{
    std::vector<ControlRange> blocks = WindowControlBlocks();
    blocks.push_back(PictureButtonLabels);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const ControlRange& a = blocks[i];
        EXPECT_LE(a.first, a.last) << a.name;
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
            const ControlRange& b = blocks[j];
            const bool overlap = a.first <= b.last && b.first <= a.last;
            if (!overlap)
                continue;
            EXPECT_TRUE(a.window != b.window && SharesControlNumbers(a.window, b.window))
                << a.name << " (" << a.first << ".." << a.last << ") and " << b.name << " (" << b.first << ".."
                << b.last << ") overlap";
        }
    }
    // The command bands are no control's either.
    for (const CommandBand& band : CommandBands)
        blocks.push_back({band.name, -1, band.first, band.last});
    std::sort(blocks.begin(), blocks.end(),
              [](const ControlRange& a, const ControlRange& b) { return a.first < b.first; });
    std::string free;
    int next = 0;
    for (const ControlRange& block : blocks) {
        if (block.first > next)
            free += " " + std::to_string(next) + ".." + std::to_string(block.first - 1);
        next = std::max(next, block.last + 1);
    }
    std::cout << "Free control numbers:" << free << " " << next << "..\n";
}

// A click route also runs for a command of its control's number (a key
// bound to the control), and a menu command acts on the window in front: a
// control whose number is a command's would run with that menu item or key
// (an OK at 4562 ran "Handbuch"). Commands keep to their bands and no block
// of a window's controls meets a band.
TEST(ControlRanges, NoControlBlockMeetsACommandBand)
{
    for (const auto& entry : AllCommandNumbers) {
        const int command = entry.second;
        EXPECT_TRUE(std::any_of(CommandBands.begin(), CommandBands.end(),
                                [command](const CommandBand& band) {
                                    return band.first <= command && command <= band.last;
                                }))
            << entry.first << " (" << command << ") lies in no command band";
    }
    std::vector<ControlRange> blocks = WindowControlBlocks();
    blocks.push_back(PictureButtonLabels);
    for (const ControlRange& block : blocks)
        for (const CommandBand& band : CommandBands)
            EXPECT_FALSE(block.first <= band.last && band.first <= block.last)
                << block.name << " (" << block.first << ".." << block.last << ") meets the command band "
                << band.name << " (" << band.first << ".." << band.last << ")";
}

// A new window or command takes the next free number: the test prints them
// (the next window number above the table, the lowest free number of each
// command band) and fails for a full band.
TEST(CommandNumbers, PrintTheNextFreeWindowAndCommandNumbers)
{
    int window = 0;
    for (const auto& [name, number] : AllWindowNumbers)
        window = std::max(window, number + 1);
    std::string next = " window " + std::to_string(window) + ";";
    for (const CommandBand& band : CommandBands) {
        int free = band.first;
        while (free <= band.last && std::any_of(AllCommandNumbers.begin(), AllCommandNumbers.end(),
                                                [free](const auto& command) { return command.second == free; }))
            ++free;
        EXPECT_LE(free, band.last) << "the command band " << band.name << " is full";
        next += " " + std::string(band.name) + " command " + std::to_string(free) + ";";
    }
    std::cout << "Next free numbers:" << next << '\n';
}

// The attribute choice writes into the window in front: every field it
// names there (the article number, the text, the stock figures) is one of
// that window's controls, never another window's.
TEST(ControlRanges, TheAttributeChoiceWritesOnlyTheFrontWindowsControls)
{
    const auto inBlockOf = [](int window, int control) {
        return std::any_of(AllControlRanges.begin(), AllControlRanges.end(), [&](const ControlRange& range) {
            return range.window == window && range.first <= control && control <= range.last;
        });
    };
    for (int window : {StockManagementWindowNo, BillOfMaterialsWindowNo, TouchPositionEditWindowNo}) {
        const documents::AttributeTarget target = documents::AttributeTargetOf(window, 0);
        for (int field :
             {target.anchorField, target.textField, target.stockField, target.reservedField, target.orderedField}) {
            if (field >= 0) {
                EXPECT_TRUE(inBlockOf(window, field)) << "window " << window << " control " << field;
            }
        }
    }
}

// The registry says where each window's controls are: the lowest and the
// highest control of every window's enum lie in a block of that window (or
// of the windows it builds, such as its progress window).
TEST(ControlRanges, EveryWindowsControlsLieInItsBlocks)
{
    struct Case {
        const char* controls;
        std::vector<int> windows;
        std::vector<int> numbers;
    };
    using namespace vendrana::workspace;
    const Case cases[] = {
        {"InfoDialogControl", {InfoWindowNo}, {InfoText, InfoOk}},
        {"DataExportControl", {DataExportWindowNo, ExportProgressWindowNo}, {transfer::ExportProgressBar, transfer::ExportCancel}},
        {"DataImportControl", {DataImportWindowNo, ImportProgressWindowNo}, {transfer::ImportProgressBar, transfer::ImportCancel}},
        {"FormTextsControl", {FormTextsWindowNo}, {formtexts::FormTypeLabel, formtexts::FormTextsCancel}},
        {"OptionsControl", {OptionsWindowNo}, {options::QuoteCounterBox, options::ExchangeRateField}},
        {"UserManagementControl", {UserManagementWindowNo}, {users::UserNameLabel, users::UserCancel}},
        {"InfoCenterControl", {InfoCenterWindowNo}, {workspace::BtnNew, workspace::NotesList}},
        {"NoteDialogControl", {NoteDialogWindowNo}, {NoteDate, NoteCancel}},
        {"ArticleMasterControl", {ArticleMasterWindowNo}, {masterdata::ArticleNumberLabel, masterdata::ArticleCancel}},
        {"BillOfMaterialsControl", {BillOfMaterialsWindowNo}, {masterdata::BomSetNumber, masterdata::BomCancel}},
        {"CompanyDataControl", {CompanyDataWindowNo}, {masterdata::CompanyName1Label, masterdata::CompanyCancel}},
        {"CustomerMasterControl", {CustomerMasterWindowNo}, {masterdata::CustomerNumberLabel, masterdata::CustomerCancel}},
        {"SupplierMasterControl", {SupplierMasterWindowNo}, {masterdata::SupplierNumberLabel, masterdata::SupplierCancel}},
        {"ArticleSearchControl", {ArticleSearchWindowNo}, {masterdata::ArticleSearchList, masterdata::ArticleSearchCancel}},
        {"CustomerSearchControl", {CustomerSearchWindowNo}, {masterdata::CustomerSearchList, masterdata::CustomerSearchCancel}},
        {"SupplierSearchControl", {SupplierSearchWindowNo}, {masterdata::SupplierSearchList, masterdata::SupplierSearchCancel}},
        {"SpecialPriceListsControl", {SpecialPriceListsWindowNo}, {masterdata::PriceListNameLabel, masterdata::PriceListCancel}},
        {"GoodsReceiptControl", {GoodsReceiptWindowNo}, {stock::ReceiptSupplierLabel, stock::ReceiptBook}},
        {"StockJournalPrintControl", {StockJournalPrintWindowNo}, {stock::JournalArticleLabel, stock::JournalCancel}},
        {"OutstandingOrdersPrintControl", {OutstandingOrdersPrintWindowNo}, {stock::OrdersSupplierLabel, stock::OrdersCancel}},
        {"StockWindowControl", {StockManagementWindowNo}, {stock::StockArticleNoLabel, stock::StockCancel}},
        {"StockTransferControl", {StockTransferWindowNo}, {stock::TransferSourceLabel, stock::TransferCancel}},
        {"StocktakingControl", {StocktakingWindowNo}, {stock::StocktakingDateLabel, stock::StocktakingCancel}},
        {"ProgressControl", {StocktakingBookingProgressWindowNo, CountListProgressWindowNo}, {stock::ProgressBar, stock::ProgressCancel}},
        {"ArticleListPrintControl", {ArticleListPrintWindowNo}, {reports::lists::ArticleListGroupCombo, reports::lists::ArticleListCancel}},
        {"AddressListPrintControl", {AddressListPrintWindowNo}, {reports::lists::AddressListSalespersonCombo, reports::lists::AddressListCancel}},
        {"OrderProposalPrintControl", {OrderProposalPrintWindowNo}, {reports::lists::OrderProposalSupplierField, reports::lists::OrderProposalCancel}},
        {"DocumentJournalPrintControl", {DocumentJournalPrintWindowNo}, {reports::lists::JournalFromLabel, reports::lists::JournalCancel}},
        {"CalculationProgressControl", {CalculationProgressWindowNo}, {reports::CalculationProgressText, reports::CalculationProgressBar}},
        {"OverallControl", {OverallEvaluationWindowNo}, {reports::OverallHeading, reports::OverallCancel}},
        {"SerialNumberControl", {SerialNumberEvaluationWindowNo}, {reports::SerialBySerialNumber, reports::SerialCancelButton}},
        {"CashManagementControl", {CashManagementWindowNo}, {pos::CashCountedLabel, pos::CashCancel}},
        {"CashReportControl", {CashReportWindowNo}, {pos::CashReportFrame, pos::CashReportCancel}},
        {"KeyCaptionDialogControl", {KeyCaptionWindowNo}, {pos::KeyCaptionTitle, pos::KeyCaptionCancel}},
        {"KeyColourDialogControl", {KeyColourWindowNo}, {pos::KeyColourBackButton, pos::KeyColourCancel}},
        {"KeyLayoutControl", {TouchKeyLayoutWindowNo}, {pos::KeyLayoutPrevious, pos::KeyLayoutClose}},
        {"KeyLayerProgressControl", {KeyLayerProgressWindowNo}, {pos::KeyLayerProgressBar, pos::KeyLayerProgressText}},
        {"OperatorSwitchControl", {OperatorSwitchWindowNo}, {pos::OperatorFrame, pos::OperatorPasswordName}},
        {"PaymentDialogControl", {PaymentKindWindowNo, ChangeWindowNo}, {pos::ChangeCaption, pos::RestCreditCard}},
        {"TouchControl", {TouchTillWindowNo, TouchDocumentEntryWindowNo}, {pos::TouchDigit0, pos::TouchLastKey}},
        {"TouchPanelControl", {TouchPositionEditWindowNo}, {pos::PanelTextCaption, pos::PanelOk}},
        {"TouchEntryControl", {TouchDocumentEntryWindowNo}, {pos::TouchNetPrice, pos::TouchPrint}},
        {"DunningListControl", {DunningListWindowNo}, {documents::openitems::DunningTitleLabel, documents::openitems::DunningCancel}},
        {"DunningLevelControl", {DunningLevelWindowNo}, {documents::openitems::DunningLevelInvoiceLabel, documents::openitems::DunningLevelCancel}},
        {"OpenItemsControl", {OpenItemsWindowNo}, {documents::openitems::OpenItemsCustomerLabel, documents::openitems::OpenItemsBook}},
        {"OpenItemsPrintControl", {OpenItemsPrintWindowNo}, {documents::openitems::OpenItemsPrintCustomerLabel, documents::openitems::OpenItemsPrintCancel}},
        {"ArticleAttributeControl", {ArticleAttributeWindowNo}, {documents::AttributeCaption, documents::AttributeNext}},
        {"CalculationControl", {CalculationWindowNo}, {documents::CalcPosLabel, documents::CalcBack}},
        {"DeliveryAddressControl", {DeliveryAddressWindowNo}, {documents::DeliveryAddressCustomerLabel, documents::DeliveryAddressCancel}},
        {"DocumentStatusControl", {DocumentStatusWindowNo}, {documents::StatusOpenOption, documents::StatusCopy}},
        {"TextEditorControl", {TextEditorWindowNo}, {documents::TextEditorHeadCheck, documents::TextEditorCancel}},
    };
    for (const Case& c : cases) {
        for (const int number : c.numbers) {
            bool inside = false;
            for (const ControlRange& range : AllControlRanges)
                inside = inside || (std::find(c.windows.begin(), c.windows.end(), range.window) != c.windows.end()
                                    && number >= range.first && number <= range.last);
            EXPECT_TRUE(inside) << c.controls << ": " << number << " lies in no block of its window";
        }
    }
}

} // namespace
} // namespace vendrana
