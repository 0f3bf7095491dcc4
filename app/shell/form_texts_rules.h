#pragma once
// Form texts: the head and foot texts printed on each kind of form.
#include <QString>
#include <QStringList>

namespace vendrana::formtexts {

// The eleven form types in the order of the choice list; these fixed names
// are the keys of `Texte.Formulartyp`, whatever the document kinds are called.
const QStringList& FormTypes();

// Lines of the texts are kept shorter than this many characters.
inline constexpr int kLineLimit = 120;
// True when a line of `text` (lines end with CR LF or LF) is kLineLimit
// characters or longer than it: such a text is rewrapped.
bool NeedsWrapping(const QString& text);
// Rewraps every paragraph (parts between CR LF) at blanks so that each line
// stays below kLineLimit characters; a single longer word keeps a line of its
// own. Paragraph breaks stay; lines are joined by CR LF.
QString WrapText(const QString& text);
// Where the caret goes after `before` became `after` by WrapText. `caret`
// and the result count a line break (CR LF in the texts) as one position,
// as the editor does. Wrapping trades blanks for line breaks, so the caret
// stays after the same characters the user typed.
int CaretAfterWrap(const QString& before, const QString& after, int caret);

} // namespace vendrana::formtexts
