/*
 * Drives a DetailRecordForm subclass through a CommandDispatcher to check the add, edit, delete,
 * cancel and save flow. CodeForm registers two text fields and a check box, and opens a one-row
 * recordset whose code is "A1". It shows that code in its first field, counts deletions, and on
 * save either records the code or fails with a preset error number. init sets the session's field
 * colours, starts the bench, builds the dispatcher and opens the form as the active window.
 */
#include "core/forms/DetailRecordForm.h"
#include "core/mainwindow/CommandDispatcher.h"
#include "core/forms/FieldKeyHandlers.h"
#include "core/session/NavRecordset.h"
#include "core/session/Session.h"
#include "support/WindowBench.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlField>
#include <QTest>

// A master-like record window: a code and a name, rows held in memory, a save that can fail.
class CodeForm : public DetailRecordForm
{
    Q_OBJECT

public:
    // The fields are registered as T0, T1 and H0 with default options; the focus lists make T0 the
    // only mandatory field.
    CodeForm()
    {
        setObjectName(QStringLiteral("CODEFORM"));
        auto *frame = new QWidget(this);
        auto *grid = new QGridLayout(frame);
        for (int i = 0; i < 2; ++i) {
            auto *edit = new QLineEdit(frame);
            edit->setMaxLength(10);
            grid->addWidget(edit, i, 0);
            addField(QLatin1Char('T'), i, edit, FieldOptions{});
        }
        check = new QCheckBox(QStringLiteral("Flag"), frame);
        grid->addWidget(check, 2, 0);
        addField(QLatin1Char('H'), 0, check, FieldOptions{});
        addFrame(frame);
    }

    QCheckBox *check = nullptr;
    // When fail is set, the next saveRecord returns false with the text "value too long" and
    // failWith as its error number.
    bool fail = false;
    QString failWith; // the error number; none for a refusal of the typed values
    QStringList saved;
    int deletions = 0;

protected:
    void SetFocusOrder() override { setFocusLists(QStringLiteral("T0"), QStringLiteral("T0,T1")); }
    bool openNavigation(FormError &) override
    {
        QSqlRecord row;
        row.append(QSqlField(QStringLiteral("fcode"), QMetaType(QMetaType::QString)));
        row.setValue(0, QStringLiteral("A1"));
        session().gNavRs = std::make_shared<NavRecordset>(QList<QSqlRecord>{row});
        return true;
    }
    // Only the code column is shown, in the first text field.
    void showRow(const NavRecordset &rs) override { text(0)->setText(rs.value(QStringLiteral("fcode")).toString()); }
    bool deleteRecord(QSqlError *) override
    {
        ++deletions;
        return true;
    }
    bool saveRecord(QSqlError *error) override
    {
        if (fail) {
            *error = QSqlError(QString(), QStringLiteral("value too long"), QSqlError::StatementError, failWith);
            return false;
        }
        saved << text(0)->text();
        return true;
    }
};

class tst_DetailRecordForm : public QObject
{
    Q_OBJECT

private:
    Session m_session;
    WindowBench m_bench;
    std::unique_ptr<CommandDispatcher> m_dispatcher;
    QPointer<CodeForm> m_form;

private slots:
    void init()
    {
        Session::setCurrent(&m_session);
        // The entry and default field colours set here are what the edit test later finds as field
        // backgrounds.
        m_session.gColFieldEntry = QStringLiteral("&HC0FFFF");
        m_session.gColFieldDefault = QStringLiteral("&HFFFFFF");
        QVERIFY(m_bench.start());
        // The dispatcher's last argument is a callback that answers true for every object.
        m_dispatcher = std::make_unique<CommandDispatcher>(m_session, *m_bench.host, [](QObject *) { return true; });
        m_form = m_bench.open(new CodeForm);
        QCOMPARE(m_session.gActiveForm.data(), m_form.data());
    }

    void cleanup()
    {
        // The dispatcher was built on the bench's host, so it is destroyed before the bench
        // finishes.
        m_dispatcher.reset();
        QVERIFY2(m_bench.finish(), "unused scripted answers");
    }

    void addThenCancelReturnsToBrowse()
    {
        m_dispatcher->DoCommand(QStringLiteral("add"));
        QCOMPARE(m_form->FormMode(), QStringLiteral("A"));
        QVERIFY(m_form->frame(0)->isEnabled());
        // While adding, the search command is disabled.
        QVERIFY(!m_bench.host->commandEnabled(QStringLiteral("search")));
        m_form->text(0)->setText(QStringLiteral("X1"));
        m_bench.dialogs->answer(MsgAnswer::Yes);
        m_dispatcher->DoCommand(QStringLiteral("cancel"));
        QCOMPARE(m_form->FormMode(), QStringLiteral("Z"));
        QVERIFY(m_form->text(0)->text().isEmpty());
        QVERIFY(!m_form->frame(0)->isEnabled());
        // Cancelling an add clears the fields, disables the frame and puts the host into mode "N".
        QCOMPARE(m_bench.host->lastMode, QStringLiteral("N"));
    }

    void editAndDeleteLockAFilledKey()
    {
        // "first" shows the single row, filling T0 with "A1", while the frame stays disabled in
        // browse mode.
        m_dispatcher->DoCommand(QStringLiteral("first"));
        QCOMPARE(m_form->text(0)->text(), QStringLiteral("A1"));
        QVERIFY(!m_form->frame(0)->isEnabled());
        const QPalette checkLook = m_form->check->palette();
        m_dispatcher->DoCommand(QStringLiteral("edit"));
        // With a filled key, edit locks T0 so the key cannot be changed.
        QVERIFY(!m_form->text(0)->isEnabled());
        // The check box keeps its caption on the screen colour, not on a field colour.
        QCOMPARE(m_form->check->palette(), checkLook);
        QCOMPARE(m_form->text(0)->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0)); // "D": key entry
        QCOMPARE(m_form->text(1)->palette().color(QPalette::Base), QColor(Qt::white));
        // Only the key field is drawn in bold.
        QVERIFY(m_form->text(0)->font().bold() && !m_form->text(1)->font().bold());
        m_bench.dialogs->answer(MsgAnswer::Yes);
        m_dispatcher->DoCommand(QStringLiteral("cancel"));

        // Delete answered No returns to browse mode with the fields empty and nothing removed.
        m_dispatcher->DoCommand(QStringLiteral("first"));
        m_bench.dialogs->answer(MsgAnswer::No);
        m_dispatcher->DoCommand(QStringLiteral("delete"));
        QCOMPARE(m_bench.dialogs->lastText(), QStringLiteral("Confirm deletion"));
        QCOMPARE(m_form->deletions, 0);
        QCOMPARE(m_form->FormMode(), QStringLiteral("Z"));
        QVERIFY(m_form->text(0)->text().isEmpty() && m_form->text(0)->isEnabledTo(m_form->frame(0)));

        // An empty key opens the key field instead.
        m_dispatcher->DoCommand(QStringLiteral("edit"));
        QVERIFY(m_form->text(0)->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), m_form->text(0));
        QCOMPARE(m_form->text(0)->palette().color(QPalette::Base), QColor(Qt::white)); // "H"
    }

    void failedSaveKeepsTheMode_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        // The message shows the number, led by a blank when it is not negative, then two blanks
        // and the text; for example, "19" gives " 19  value too long" and "-5" gives "-5  value
        // too long", while no number leaves only the text.
        QTest::newRow("positive") << "19" << " 19  value too long";
        QTest::newRow("negative") << "-5" << "-5  value too long";
        QTest::newRow("state code") << "22001" << " 22001  value too long";
        QTest::newRow("input refusal, no number") << "" << "value too long";
    }
    void failedSaveKeepsTheMode()
    {
        QFETCH(QString, number);
        QFETCH(QString, shown);
        m_dispatcher->DoCommand(QStringLiteral("add"));
        m_form->text(0)->setText(QStringLiteral("B2"));
        m_form->fail = true;
        m_form->failWith = number;
        m_dispatcher->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_bench.dialogs->lastText(), shown);
        // A failed save keeps add mode and the typed code; the second save then succeeds and
        // returns the form to browse mode.
        QCOMPARE(m_form->FormMode(), QStringLiteral("A"));
        QCOMPARE(m_form->text(0)->text(), QStringLiteral("B2"));

        m_form->fail = false;
        m_dispatcher->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_form->saved, QStringList{"B2"});
        QCOMPARE(m_form->FormMode(), QStringLiteral("Z"));
    }

    void mandatoryKeyIsAskedForBeforeTheSave()
    {
        m_dispatcher->DoCommand(QStringLiteral("add"));
        // Saving with the mandatory T0 empty shows "Information should be entered" and never
        // reaches saveRecord.
        m_dispatcher->DoCommand(QStringLiteral("save"));
        QCOMPARE(m_bench.dialogs->lastText(), QStringLiteral("Information should be entered"));
        QVERIFY(m_form->saved.isEmpty());
        QCOMPARE(m_form->FormMode(), QStringLiteral("A"));
    }
};

QTEST_MAIN(tst_DetailRecordForm)
#include "tst_DetailRecordForm.moc"
