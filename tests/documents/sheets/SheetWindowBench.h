#pragma once

#include "../../reports/RegisterBench.h"
#include "platform/docs/windows/DocumentOutput.h"

#include <QMessageBox>
#include <QTimer>

// The register bench with the documents left open recorded instead of shown, and the
// desktop's own message boxes for the run that ends with one.
struct SheetWindowBench : RegisterBench
{
    class OpenedDocuments final : public DocumentOutputService
    {
    public:
        QList<DocumentLayout> opened;
        bool print(const DocumentLayout &, QString *) override { return true; }
        PreviewChoice preview(const DocumentLayout &, PreviewMode, const QString &) override
        {
            return PreviewChoice::Stop;
        }
        void open(const DocumentLayout &layout, const QString &) override { opened << layout; }
    };

    OpenedDocuments output;

    SheetWindowBench() { DocumentOutputService::install(&output); }
    ~SheetWindowBench() { DocumentOutputService::install(nullptr); }

    // Gives "preview" by its key with the desktop's message boxes, each answered with Enter;
    // returns "<title>|<text>" of the last one.
    QString previewAnsweringWithEnter()
    {
        MessageService::install(nullptr);
        QString shown;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->windowTitle() + QLatin1Char('|') + box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        answer.start(50);
        key(Qt::Key_W, Qt::ControlModifier);
        answer.stop();
        MessageService::install(&dialogs);
        reactivate();
        return shown;
    }
};
