#pragma once
// What every stock road says when the article it was to book on is no
// longer stored: another window or workstation deleted it while a window
// showed it (the stock window, its transfer, the goods receipt, the count
// list). Nothing was booked.
#include "app/shell/messages.h"

#include <QString>

namespace vendrana::stock {

// "Artikel <article> ist nicht mehr vorhanden: er wurde inzwischen in einem
// anderen Fenster oder an einem anderen Arbeitsplatz gelöscht." and, on a
// line of its own, what did not happen (`nothingDone`, "Es wurde nichts
// gebucht.").
MessageText ArticleGoneText(const QString& article, const QString& nothingDone);

} // namespace vendrana::stock
