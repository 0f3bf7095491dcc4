#pragma once
// How the database steps of Setup talk to the user without owning a window:
// status lines and progress steps for the progress window, and message boxes
// that the caller shows. Every callback may be left empty.
#include <QString>
#include <functional>

namespace setup::schema {

// Setup's two connections: the local database of a single-workstation or
// server installation, and a client's view of the server's database.
constexpr int kLocalConnection = 100;
constexpr int kServerConnection = 110;

// Maximum of the progress bar; a fresh installation counts more steps, and
// the bar then stays full.
constexpr int kProgressMaximum = 75;

enum class MessageKind { Information, Warning, Error };

// Answer of a message box with only OK.
constexpr int kReplyOk = 1;

// What a step tells its caller: go on, or end Setup at once (the message has
// already been shown; what was written so far stays).
enum class [[nodiscard]] StepOutcome { Continue, EndSetup };

struct SetupReport {
    // Replaces the status line of the progress window.
    std::function<void(const QString& text)> status;
    // The progress bar's position after a step (step counts from 1).
    std::function<void(int step, int total)> progress;
    // What runs now, for a step that takes a while and makes no status line
    // of its own (the database phase); shown like a status line.
    std::function<void(const QString& text)> phase;
    // A message box; returns the reply (kReplyOk).
    std::function<int(const QString& text, const QString& title, MessageKind kind)> message;

    // Steps done so far (the position of the progress bar). The caller may
    // start it at the count of its own earlier steps.
    int step = 0;
    int total = kProgressMaximum;

    void Status(const QString& text) const;
    void Phase(const QString& text) const;
    // Status line, then the progress bar one step further.
    void StatusAndAdvance(const QString& text);
    int Message(const QString& text, const QString& title, MessageKind kind) const;
};

// The line break inside message texts: LF followed by CR.
inline const QString kMessageLineBreak = QStringLiteral("\n\r");

} // namespace setup::schema
