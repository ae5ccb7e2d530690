/*
 * Writes the page heading of text reports and centres its lines. The institution's name and
 * address are read from CONTROL into the session on each call, and fixed values are used when the
 * table has no row.
 */
#include "PageHeader.h"

#include "ReportWriter.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

// Whole-number halves: width 80 and a name of 21 characters give 40 - 10 = 30 blanks.
int headingIndent(int width, int length)
{
    // A name too long to centre starts in the first column instead of losing the heading.
    return std::max(0, width / 2 - length / 2);
}

void PrintPageHeader(int width, ReportWriter &file, int &pageNo, const QString &)
{
    Session &session = file.session();
    // The empty first line is written even when reading CONTROL fails.
    file.writeLine();

    QSqlQuery query(session.gConn);
    if (!Sql::exec(query, QStringLiteral("SELECT FCOMPANY, FADD1, FADD2 FROM CONTROL"))) {
        file.message(QStringLiteral("Error Occurred : %1").arg(Sql::errorMessage(query.lastError(), QStringLiteral(" . "))));
        return;
    }
    if (query.next()) {
        session.gCompany = query.value(0).toString();
        session.gAdd1 = query.value(1).toString();
        session.gAdd2 = query.value(2).toString();
    } else {
        session.gCompany = QStringLiteral("Quenmar");
        session.gAdd1 = QStringLiteral("Kelvaduri");
    }

    QString address = session.gAdd1;
    // The second address line is added only when it is not blank, so an empty gAdd2 leaves gAdd1
    // alone.
    if (!session.gAdd2.trimmed().isEmpty())
        address += QStringLiteral(", ") + session.gAdd2;
    address = address.trimmed();

    file.writeLine(QString(headingIndent(width, session.gCompany.size()), QLatin1Char(' ')) + session.gCompany);
    file.writeLine(QString(headingIndent(width, address.size()), QLatin1Char(' ')) + address);
    ++pageNo;
    // For width 80: 17 characters of "Date : " and date, 45 blanks, "Page No : ", then the number
    // after a blank; a negative number's sign takes the place of that blank.
    file.writeLine(QStringLiteral("Date : ") + file.today().toString(QStringLiteral("dd/MM/yyyy"))
                   + QString(std::max(0, width - 35), QLatin1Char(' ')) + QStringLiteral("Page No : ")
                   + (pageNo < 0 ? QString::number(pageNo) : QLatin1Char(' ') + QString::number(pageNo)));
}
