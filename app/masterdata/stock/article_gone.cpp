/*
 * Builds the German messages shown when a stock booking finds its article deleted, or no longer
 * keeping stock, through another window or workstation. Each message is "Artikel", the article as
 * a value, a sentence built around ChangedElsewhere, then a line break and the caller's
 * nothingDone text.
 */
#include "app/masterdata/stock/article_gone.h"

#include "app/base/changed_elsewhere.h"

namespace vendrana::stock {

// The article is added as a Value part and the rest as Fixed text, so only the article number
// varies.
MessageText ArticleGoneText(const QString& article, const QString& nothingDone)
{
    return MessageText()
        .Fixed(QStringLiteral("Artikel"))
        .Blank()
        .Value(article)
        .Blank()
        .Fixed(QStringLiteral("ist nicht mehr vorhanden: er wurde inzwischen ") + ChangedElsewhere
               + QStringLiteral(" gelöscht."))
        .Break()
        .Fixed(nothingDone);
}

// Same structure as ArticleGoneText; only the middle sentence differs.
MessageText ArticleKeepsNoStockText(const QString& article, const QString& nothingDone)
{
    return MessageText()
        .Fixed(QStringLiteral("Artikel"))
        .Blank()
        .Value(article)
        .Blank()
        .Fixed(QStringLiteral("ist inzwischen ein Artikel ohne Bestandsführung: er wurde ") + ChangedElsewhere
               + QStringLiteral(" geändert."))
        .Break()
        .Fixed(nothingDone);
}

} // namespace vendrana::stock
