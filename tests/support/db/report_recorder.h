/*
 * Wires its own SetupReport's status, progress and message callbacks to lambdas that append to the
 * public lists. A test hands `report` to the code under test and then reads, in order, what
 * arrived. Each message is answered with kReplyOk.
 */
#pragma once
// Records what Setup's database steps tell the user (status lines, progress,
// messages), for the tests to compare.
#include "setup/schema/setup_report.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace testsupport {

struct RecordedMessage {
    QString text;
    QString title;
    setup::schema::MessageKind kind;
};

class ReportRecorder {
public:
    ReportRecorder()
    {
        report.status = [this](const QString& text) { statuses << text; };
        report.progress = [this](int step, int total) { steps.emplace_back(step, total); };
        report.message = [this](const QString& text, const QString& title, setup::schema::MessageKind kind) {
            messages.push_back({text, title, kind});
            return setup::schema::kReplyOk;
        };
    }
    // The callbacks capture `this`, so a copy's callbacks would still write into the original's
    // lists; copying is therefore deleted.
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    void Clear()
    {
        statuses.clear();
        steps.clear();
        messages.clear();
        report.step = 0;
    }

    setup::schema::SetupReport report;
    QStringList statuses;
    std::vector<std::pair<int, int>> steps;
    std::vector<RecordedMessage> messages;
};

} // namespace testsupport
