#pragma once
// What every stock road says when the article it was to book on is no
// longer stored: another window or workstation deleted it while a window
// showed it (the stock window, its transfer, the goods receipt, the count
// list); or when it no longer keeps stock. Nothing was booked.
#include "app/shell/messages.h"

#include <QString>

namespace vendrana::stock {

// "Artikel <article> ist nicht mehr vorhanden: er wurde inzwischen in einem
// anderen Fenster oder an einem anderen Arbeitsplatz gelöscht." and, on a
// line of its own, what did not happen (`nothingDone`, "Es wurde nichts
// gebucht.").
MessageText ArticleGoneText(const QString& article, const QString& nothingDone);

// "Artikel <article> ist inzwischen ein Artikel ohne Bestandsführung: er
// wurde in einem anderen Fenster oder an einem anderen Arbeitsplatz
// geändert." and what did not happen, as ArticleGoneText says it: another
// window or workstation ended the article's stock keeping while a stock
// window showed it as keeping stock.
MessageText ArticleKeepsNoStockText(const QString& article, const QString& nothingDone);

} // namespace vendrana::stock
