/*
 * Checks the form field rules with Qt data-driven tests: date text validation, reading a leading
 * number, the mandatory-field check FieldOK and parsing of field lists. Each test slot has a _data
 * slot whose rows QTest runs one at a time, with QFETCH taking that row's columns. init runs
 * before every row. It installs the test's own Session as the current one and resets its
 * gSkipValidate flag, which FieldOK writes and the fieldOk test reads back.
 */
#include "core/forms/FieldRules.h"
#include "core/session/Session.h"

#include <QTest>

class tst_FieldRules : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Session::setCurrent(&m_session);
        // FieldOK sets this flag on some rows and fieldOk compares it afterwards, so it is cleared
        // before each row; otherwise a row expecting false could see true left over from the row
        // before.
        m_session.gSkipValidate = false;
    }

    void isValidDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("leap day") << "29/02/2024" << true;
        QTest::newRow("no leap day") << "29/02/2023" << false;
        // 2100 is divisible by 100 but not by 400, so it has no 29 February; 2000 is divisible by
        // 400, so it does.
        QTest::newRow("century not leap") << "29/02/2100" << false;
        QTest::newRow("400 years leap") << "29/02/2000" << true;
        QTest::newRow("30-day month") << "31/04/2024" << false;
        QTest::newRow("december") << "31/12/2024" << true;
        // The year must be after 1900: 01/01/1900 is refused and 01/01/1901 is accepted.
        QTest::newRow("1900") << "01/01/1900" << false;
        QTest::newRow("1901") << "01/01/1901" << true;
        QTest::newRow("day 0") << "00/05/2024" << false;
        QTest::newRow("month 13") << "05/13/2024" << false;
        QTest::newRow("month 0") << "05/00/2024" << false;
        // Underscores are the empty places of the date mask. An all-blank mask fails, yet a day
        // and a month with one digit typed each still pass, as 1_/1_/2024 shows.
        QTest::newRow("empty mask") << "__/__/____" << false;
        QTest::newRow("partly typed") << "1_/1_/2024" << true;
        QTest::newRow("separators not examined") << "05-06-2024" << true;
        QTest::newRow("leading blank") << " 5/06/2024" << true;
        QTest::newRow("empty") << "" << false;
        // A year with only two digits typed fails, unlike a partly typed day or month.
        QTest::newRow("year typed partly") << "01/01/20__" << false;
    }
    void isValidDate()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidDate(text), valid);
    }

    void leadingNumberReadsTheStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // The rows expect digits to be read from the start up to the first non-digit: 07 gives 7
        // and 1_ gives 1. A leading blank is passed over, but a leading underscore or an empty
        // string gives 0.
        QTest::newRow("07") << "07" << 7;
        QTest::newRow("1_") << "1_" << 1;
        QTest::newRow("blank 5") << " 5" << 5;
        QTest::newRow("_1") << "_1" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void leadingNumberReadsTheStart()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(leadingNumber(text), value);
    }

    void fieldOk_data()
    {
        QTest::addColumn<QString>("mandList");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("newTabIndex");
        QTest::addColumn<QString>("newTag");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("skip");
        // Own tab index is 5 in every row.
        QTest::newRow("empty mandatory forwards") << "T0,T1" << "T" << 1 << "" << 6 << "" << false << false;
        QTest::newRow("blank mandatory forwards") << "T0,T1" << "T" << 1 << "  " << 6 << "" << false << false;
        QTest::newRow("filled mandatory forwards") << "T0,T1" << "T" << 1 << "X" << 6 << "" << true << false;
        // Going to the save tag lets an empty mandatory text field through, while an empty date
        // going to save fails further down.
        QTest::newRow("empty mandatory to save") << "T0,T1" << "T" << 1 << "" << 6 << "save" << true << false;
        // Moving from tab 5 to tab 2 is backwards, so the empty mandatory field is let through and
        // gSkipValidate is set; every other row leaves it false.
        QTest::newRow("empty mandatory backwards") << "T0,T1" << "T" << 1 << "" << 2 << "" << true << true;
        QTest::newRow("to exit") << "T0,T1" << "T" << 1 << "" << 9 << "exit" << true << false;
        QTest::newRow("to cancel") << "T0,T1" << "T" << 1 << "" << 9 << "cancel" << true << false;
        QTest::newRow("to search") << "T0,T1" << "T" << 1 << "" << 9 << "search" << true << false;
        QTest::newRow("not in list") << "T0,T1" << "T" << 2 << "" << 6 << "" << true << false;
        // A date that is not listed passes even as 99/99/9999, so the date check applies only to
        // listed fields.
        QTest::newRow("date not in list") << "T0" << "M" << 0 << "99/99/9999" << 6 << "" << true << false;
        // Entries are matched whole: T10 does not make T1 mandatory.
        QTest::newRow("prefix of an entry") << "T0,T10" << "T" << 1 << "" << 6 << "" << true << false;
        QTest::newRow("two-digit entry") << "T0,T10" << "T" << 10 << "" << 6 << "" << false << false;
        QTest::newRow("empty date forwards") << "M0" << "M" << 0 << "__/__/____" << 6 << "" << false << false;
        QTest::newRow("empty date to save") << "M0" << "M" << 0 << "__/__/____" << 6 << "save" << false << false;
        QTest::newRow("invalid date to save") << "M0" << "M" << 0 << "31/02/2024" << 6 << "save" << false << false;
        QTest::newRow("valid date") << "M0" << "M" << 0 << "28/02/2024" << 6 << "" << true << false;
        QTest::newRow("empty date backwards") << "M0" << "M" << 0 << "__/__/____" << 1 << "" << true << true;
        QTest::newRow("empty date to exit") << "M0" << "M" << 0 << "__/__/____" << 6 << "exit" << true << false;
        // Type and index together form the key: M0 is listed, but type T with index 0 is T0, which
        // is not.
        QTest::newRow("same letter other kind") << "M0" << "T" << 0 << "" << 6 << "" << true << false;
    }
    void fieldOk()
    {
        QFETCH(QString, mandList);
        QFETCH(QString, type);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(int, newTabIndex);
        QFETCH(QString, newTag);
        QFETCH(bool, ok);
        QFETCH(bool, skip);
        // The fourth argument is the field's own tab index, fixed at 5, which each row's
        // newTabIndex is measured against.
        QCOMPARE(FieldOK(mandList, type, index, 5, text, newTabIndex, newTag), ok);
        QCOMPARE(m_session.gSkipValidate, skip);
    }

    void parsesFieldLists()
    {
        // Entries are split at commas and trimmed, so " M1" gives M1. The empty entry, "bad" and
        // "X" without a number are dropped, leaving T0, T10, M1 and H2.
        const QList<FieldKey> keys = parseFieldList(QStringLiteral("T0,T10, M1,H2,,bad,X"));
        QCOMPARE(keys.size(), 4);
        QCOMPARE(keys.at(1).toString(), QStringLiteral("T10"));
        // A parsed key compares equal to one built from the letter M and the number 1.
        QCOMPARE(keys.at(2), (FieldKey{QLatin1Char('M'), 1}));
    }

private:
    // init passes this member's address to Session::setCurrent, so it lives as long as the test
    // object.
    Session m_session;
};

QTEST_GUILESS_MAIN(tst_FieldRules)
#include "tst_FieldRules.moc"
