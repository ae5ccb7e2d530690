/*
 * Checks NavRecordset's cursor rules. An empty set sits at both BOF and EOF at position 0. A
 * filled set starts on row 1 with 1-based positions. Moves past either end stop at BOF or EOF.
 * setAbsolutePosition rejects out-of-range rows without moving, and field lookup by name ignores
 * case.
 */
#include "core/session/NavRecordset.h"

#include <QSqlField>
#include <QTest>

namespace {

// Three records with one integer field "fcode" holding 1, 2 and 3, so each value also equals its
// absolute position.
NavRecordset threeRows()
{
    QList<QSqlRecord> rows;
    for (int i = 1; i <= 3; ++i) {
        QSqlRecord row;
        row.append(QSqlField(QStringLiteral("fcode"), QMetaType(QMetaType::Int)));
        row.setValue(0, i);
        rows << row;
    }
    return NavRecordset(rows);
}

} // namespace

class tst_NavRecordset : public QObject
{
    Q_OBJECT

private slots:
    void emptyIsAtBothEnds()
    {
        NavRecordset rs;
        QVERIFY(rs.bof() && rs.eof());
        rs.moveFirst();
        rs.moveNext();
        QVERIFY(rs.bof() && rs.eof());
        // An empty set has no row to address, so position 1 is refused.
        QCOMPARE(rs.absolutePosition(), 0);
        QVERIFY(!rs.setAbsolutePosition(1));
    }

    // Moves past either end reach BOF/EOF and stop there; the current row follows the moves.
    void moves()
    {
        NavRecordset rs = threeRows();
        // A filled set starts on its first row rather than at BOF.
        QCOMPARE(rs.absolutePosition(), 1);
        rs.movePrevious();
        QVERIFY(rs.bof() && !rs.eof());
        QCOMPARE(rs.absolutePosition(), 0);
        // At BOF there is no current row, so the record is empty.
        QVERIFY(rs.record().isEmpty());
        rs.movePrevious();
        // The second movePrevious stays at BOF, so one moveNext reaches row 1.
        rs.moveNext();
        QCOMPARE(rs.value(QStringLiteral("fcode")).toInt(), 1);
        rs.moveLast();
        // Upper-case "FCODE" finds the field named "fcode".
        QCOMPARE(rs.value(QStringLiteral("FCODE")).toInt(), 3);
        rs.moveNext();
        QVERIFY(rs.eof() && !rs.bof());
        rs.moveNext();
        // The extra moveNext stays at EOF, so one movePrevious lands on row 3, not row 2.
        rs.movePrevious();
        QCOMPARE(rs.absolutePosition(), 3);
        QVERIFY(rs.setAbsolutePosition(2));
        QCOMPARE(rs.value(QStringLiteral("fcode")).toInt(), 2);
        // Position 4 is past the last row; the call fails and leaves row 2 current.
        QVERIFY(!rs.setAbsolutePosition(4));
        QCOMPARE(rs.absolutePosition(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_NavRecordset)
#include "tst_NavRecordset.moc"
