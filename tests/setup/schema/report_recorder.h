/*
 * Wires a SetupReport's status, progress and message callbacks so each call is appended to the
 * public lists statuses, steps and messages, which tests then compare, and every message is
 * answered with kReplyOk. The callbacks capture this, so copying is deleted and the recorder must
 * outlive any run that uses its report.
 */
#pragma once
// Records what the database steps tell the user, for the tests to compare.
#include "setup/schema/setup_report.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace setup::schema::recording {

struct RecordedMessage {
    QString text;
    QString title;
    MessageKind kind;
};

class ReportRecorder {
public:
    ReportRecorder()
    {
        report.status = [this](const QString& text) { statuses << text; };
        report.progress = [this](int step, int total) { steps.emplace_back(step, total); };
        report.message = [this](const QString& text, const QString& title, MessageKind kind) {
            messages.push_back({text, title, kind});
            return kReplyOk;
        };
    }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    void Clear()
    {
        statuses.clear();
        steps.clear();
        messages.clear();
        // Zeroing report.step as well lets the next run's step count start over.
        report.step = 0;
    }

    SetupReport report;
    QStringList statuses;
    std::vector<std::pair<int, int>> steps;
    std::vector<RecordedMessage> messages;
};

} // namespace setup::schema::recording
