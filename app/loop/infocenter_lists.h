#pragma once
// Filling the InfoCenter's document lists: the newest 500 of a kind on a tab
// change, every document on "Alle anzeigen", and the filter. The lists only
// show rows: OpenDocument is never touched here. Every document and a
// filter's documents are listed from a source that reads the rows shown
// (document_list_store.h): however many there are, the list holds a few
// blocks of them.
#include "app/shell/workspace/document_list_store.h"
#include "platform/time/datetime.h"
#include "platform/text/money.h"

#include <QString>
#include <QStringList>

namespace vendrana::loop {

inline constexpr int kNewestDocumentsShown = 500;

struct [[nodiscard]] ListFill {
    bool ok = false;
    QString error;
    int rows = 0;          // rows put into the list
    platform::Money netTotal; // sum of `Betrag` (all rows of the kind for the tab change)
};

// The amount a stored `Betrag` counts with in the net totals of the lists
// (tab change, "Alle anzeigen" and filter alike).
using workspace::NetAmount;

// The 500 newest documents of `kind`, newest first; the net total covers the
// whole table. Reports failures with the kind's place number.
ListFill FillNewestDocuments(int kind);
// Every document of `kind` in table order.
ListFill FillAllDocuments(int kind);

using workspace::DocumentFilter;
using workspace::SearchOption;

// Whether a stored `Datum` lies in the filter's range (the notes' filter).
bool DateInRange(const QString& storedDate, const DocumentFilter& filter);

ListFill FillFilteredDocuments(int kind, const DocumentFilter& filter);

// Status bar: "Anzahl Belege: " and "Nettosumme: ".
void ShowDocumentTotals(int rows, const platform::Money& netTotal);

// The failure places of the tab change (first and second query) per kind.
int NewestQueryPlace(int kind, bool second);

} // namespace vendrana::loop
