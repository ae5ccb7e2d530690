/*
 * Extends MainWindowBench with rows and keyboard helpers for grid-entry windows. The constructor
 * sets the user and convocation in the session and inserts the degree and college rows. candidate
 * adds convo rows with overridable defaults. value and convo read single values back as text.
 * enter and typeKeys drive the focused controls key by key, then let queued events run.
 */
#pragma once

#include "platform/db/Sql.h"
#include "platform/grid/SpreadGrid.h"
#include "support/MainWindowBench.h"

#include <QLineEdit>

// The program's main window on a convocation "024" with degrees BA and MA and colleges C01..C03,
// for the grid-entry windows driven by their keys.
struct GridEntryBench : MainWindowBench
{
    // The results of these inserts are not checked, so a failure appears only as the warning that
    // exec prints.
    explicit GridEntryBench(const QString &backend) : MainWindowBench(backend)
    {
        session.gUserName = QStringLiteral("OP");
        session.gConvoCode = QStringLiteral("024");
        exec("insert into degree (fdegree, fdescpn) values ('BA', 'BACHELOR OF ARTS'), ('MA', 'MASTER OF ARTS')");
        exec("insert into college (fcollcode, fcollname) values ('C01', 'FIRST COLLEGE'), "
             "('C02', 'SECOND COLLEGE'), ('C03', 'THIRD COLLEGE')");
    }

    // On failure it prints the statement with the driver's error text and returns false.
    bool exec(const char *sql, const QVariantList &values = {}) const
    {
        QSqlError error;
        if (Sql::execute(database.db(), QLatin1String(sql), values, &error))
            return true;
        qWarning("%s: %s", sql, qPrintable(error.text()));
        return false;
    }
    // A candidate of "024" in BA/C01 unless told otherwise.
    bool candidate(const QString &regNo, const QVariantMap &columns = {}) const
    {
        // Entries in columns with a default's key replace that default, and other entries add
        // columns. QVariantMap is ordered by key, so keys() and the value loop follow the same
        // order, keeping names and placeholders aligned. For example, {"fyear": "2023"} gives
        // fcollcode, fconvocode, fdegree, fname, fregno and fyear. Keys go unquoted into the SQL.
        QVariantMap row{{"fregno", regNo},
                        {"fname", QStringLiteral("NAME ") + regNo},
                        {"fdegree", "BA"},
                        {"fcollcode", "C01"},
                        {"fconvocode", "024"}};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            row.insert(it.key(), it.value());
        QVariantList values;
        for (const QVariant &v : row)
            values << Sql::toDbValue(database.db(), v);
        const QString sql = QStringLiteral("insert into convo (") + row.keys().join(QStringLiteral(", ")) +
                            QStringLiteral(") values (") +
                            QStringList(row.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
        QSqlError error;
        if (Sql::execute(database.db(), sql, values, &error))
            return true;
        qWarning("%s", qPrintable(error.text()));
        return false;
    }
    QString value(const QString &sql, const QVariantList &values = {}) const
    {
        // This tells a missing row ("<no row>") apart from a NULL value ("<null>"). Any other
        // value is returned as its string form.
        const std::optional<QVariant> v = Sql::scalar(database.db(), sql, values);
        if (!v)
            return QStringLiteral("<no row>");
        return v->isNull() ? QStringLiteral("<null>") : v->toString();
    }
    QString convo(const char *column, const QString &regNo) const
    {
        // The column is pasted into the SQL, and the row is found by register number alone,
        // without the degree.
        return value(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from convo where fregno = ?"),
                     {regNo});
    }
    static QStringList cells(SpreadGrid *grid, int col)
    {
        QStringList out;
        // Data rows are read from 1 through dataRowCount inclusive, giving one text per row for
        // the column.
        for (int r = 1; r <= grid->dataRowCount(); ++r)
            out << grid->cellText(col, r);
        return out;
    }
    // A mode key, then each header code followed by Enter.
    void enter(Qt::Key mode, const QStringList &codes)
    {
        // Each key call lets events settle, so the mode key's effects are in place before the
        // first code is typed.
        key(mode);
        for (const QString &code : codes) {
            typeKeys(code);
            key(Qt::Key_Return);
        }
    }
    // Each key to the control that has the focus then (a grid's cell editor opens on the first).
    void typeKeys(const QString &text) const
    {
        // Each character goes to the widget that has the focus at that moment, so a focus change
        // partway through moves the rest of the text. Characters outside Latin-1 become 0. Events
        // settle once, after the last key.
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        settle();
    }
};
