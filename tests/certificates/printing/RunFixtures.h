#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/CertificateRun.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/docs/DocumentModel.h"

#include <QFile>
#include <QFileInfo>
#include <QQueue>
#include <QStringList>
#include <functional>

// Every BSC candidate of every college, numbered from A000012.
inline CertificateSelection wholeRangeSelection(const QString &operation = QStringLiteral("print"))
{
    CertificateSelection s;
    s.degree = QStringLiteral("BSC");
    s.fromCollege = QStringLiteral("0000");
    s.toCollege = QStringLiteral("ZZZZ");
    s.fromRegNo = QStringLiteral("00000000");
    s.toRegNo = QStringLiteral("ZZZZZZZZ");
    s.prefix = QStringLiteral("A");
    s.startSerial = QStringLiteral("12");
    s.certType = QStringLiteral("1");
    s.convDate = QStringLiteral("12th March 2024");
    s.certDate = QStringLiteral("15/03/2024");
    s.operation = operation;
    return s;
}

// A layout that types the number only and records what the run gave it.
class TestLayout : public CertificateLayout
{
public:
    struct Built
    {
        QString fregno;
        QString certNo;
        QString photoFile;
        PageSetup page;
    };
    QList<Built> built;
    std::function<void(const CertificateCandidate &)> sideEffect;
    QString failWith;
    bool failUntitled = false; // the failure's message has an empty title bar
    CertificateRunRules rules;
    QStringList exported;          // "file name certNo" of each depository PDF written
    QString exportFailsWith;       // the reason a PDF export gives, when set
    std::function<void(const QString &certNo)> onExport;
    QString overflowFor; // this register number's certificate runs onto a second page

    CertificateRunRules runRules() const override { return rules; }
    bool lastMessageUntitled() const override { return failUntitled; }
    bool exportPdf(const Document &, const QString &path, const QString &certNo, QString *error) override
    {
        if (onExport)
            onExport(certNo);
        if (!exportFailsWith.isEmpty()) {
            *error = exportFailsWith;
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = file.errorString();
            return false;
        }
        exported << QFileInfo(path).fileName() + QLatin1Char(' ') + certNo;
        return true;
    }

    bool build(const CertificateCandidate &candidate, const CertificateSettings &settings, DocumentCursor &cursor,
               QString *message) override
    {
        if (!failWith.isEmpty()) {
            *message = failWith;
            return false;
        }
        built << Built{candidate.fregno, settings.certNo, settings.photoFile, cursor.pageSetup()};
        cursor.typeText(QStringLiteral("Certificate ") + settings.certNo);
        if (candidate.fregno == overflowFor) {
            cursor.insertPageBreak();
            cursor.typeText(QStringLiteral("Date of Issue"));
        }
        if (sideEffect)
            sideEffect(candidate);
        return true;
    }
    QStringList numbers() const
    {
        QStringList list;
        for (const Built &b : built)
            list << b.certNo;
        return list;
    }
};

// Scripted answers for the run's questions; records what the run showed.
class TestRunHost : public CertificateRunHost
{
public:
    QQueue<bool> answers;        // Yes / No, in order; Yes when none is queued
    QQueue<bool> previewAnswers; // Continue / Stop; Continue when none is queued
    QStringList messages;
    QStringList titles; // of titled messages, in order
    QStringList questions;
    QStringList statuses;
    QStringList serials;
    QList<Document> documents; // printed or previewed, in order
    int printedDocuments = 0;
    int previewedDocuments = 0;
    int openedDocuments = 0;
    int degreeFocus = 0;
    int endSerialFocus = 0;
    int delays = 0;
    std::function<std::optional<QString>()> endSerial; // the box during the run; unset: as selected

    void message(const QString &text, Icon) override { messages << text; }
    void titledMessage(const QString &text, Icon, const QString &title) override
    {
        messages << text;
        titles << title;
    }
    std::function<void(const QString &)> onQuestion; // runs before the answer is given
    bool askYesNo(const QString &text, Icon) override
    {
        questions << text;
        if (onQuestion)
            onQuestion(text);
        return answers.isEmpty() ? true : answers.dequeue();
    }
    QQueue<bool> retryAnswers; // Retry / Cancel, in order; Cancel when none is queued
    QStringList retryQuestions;
    std::function<void()> onRetryQuestion; // runs before the answer is given
    bool askRetry(const QString &text, Icon) override
    {
        retryQuestions << text;
        if (onRetryQuestion)
            onRetryQuestion();
        return !retryAnswers.isEmpty() && retryAnswers.dequeue();
    }
    QString printerFault; // when set, printing fails with it
    bool printDocument(const Document &document, QString *error) override
    {
        if (!printerFault.isEmpty()) {
            *error = printerFault;
            return false;
        }
        documents << document;
        ++printedDocuments;
        return true;
    }
    bool previewDocument(const Document &document) override
    {
        documents << document;
        ++previewedDocuments;
        return previewAnswers.isEmpty() ? true : previewAnswers.dequeue();
    }
    void open(const Document &) override { ++openedDocuments; }
    void setStatus(const QString &text) override { statuses << text; }
    void setSerial(const QString &text) override { serials << text; }
    void focusDegree() override { ++degreeFocus; }
    void focusEndSerial() override { ++endSerialFocus; }
    std::optional<QString> endSerialNow() override { return endSerial ? endSerial() : std::nullopt; }
    void delay() override { ++delays; }
};
