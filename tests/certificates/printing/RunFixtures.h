#pragma once

#include "certificates/printing/CertificateLayout.h"
#include "certificates/printing/CertificateRun.h"
#include "platform/docs/DocumentCursor.h"
#include "platform/docs/DocumentModel.h"

#include <QQueue>
#include <QStringList>
#include <functional>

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

    bool build(const CertificateCandidate &candidate, const CertificateSettings &settings, DocumentCursor &cursor,
               QString *message) override
    {
        if (!failWith.isEmpty()) {
            *message = failWith;
            return false;
        }
        built << Built{candidate.fregno, settings.certNo, settings.photoFile, cursor.pageSetup()};
        cursor.typeText(QStringLiteral("Certificate ") + settings.certNo);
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
    QStringList questions;
    QStringList statuses;
    QStringList serials;
    int printedDocuments = 0;
    int previewedDocuments = 0;
    int degreeFocus = 0;
    int delays = 0;

    void message(const QString &text, Icon) override { messages << text; }
    bool askYesNo(const QString &text, Icon) override
    {
        questions << text;
        return answers.isEmpty() ? true : answers.dequeue();
    }
    bool printDocument(const Document &, QString *) override
    {
        ++printedDocuments;
        return true;
    }
    bool previewDocument(const Document &) override
    {
        ++previewedDocuments;
        return previewAnswers.isEmpty() ? true : previewAnswers.dequeue();
    }
    void setStatus(const QString &text) override { statuses << text; }
    void setSerial(const QString &text) override { serials << text; }
    void focusDegree() override { ++degreeFocus; }
    void delay() override { ++delays; }
};
