/*
 * Passes each report on to its callback only when that callback is set, so a caller may leave any
 * of them empty.
 */
#include "setup/schema/setup_report.h"

namespace setup::schema {

void SetupReport::Status(const QString& text) const
{
    if (status)
        status(text);
}

void SetupReport::Phase(const QString& text) const
{
    if (phase)
        phase(text);
}

void SetupReport::StatusAndAdvance(const QString& text)
{
    Status(text);
    ++step;
    if (progress)
        progress(step, total);
}

int SetupReport::Message(const QString& text, const QString& title, MessageKind kind) const
{
    if (message)
        return message(text, title, kind);
    // Without a message callback, every box counts as answered with OK.
    return kReplyOk;
}

} // namespace setup::schema
