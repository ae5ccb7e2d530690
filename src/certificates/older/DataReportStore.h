#pragma once

#include "certificates/older/DataReportDesigns.h"
#include "certificates/printing/CertPrintStore.h"
#include "certificates/printing/CertificateSelection.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <optional>

// The reads and writes of the report-designer certificate: its candidates, and per printed
// certificate the candidate's number and the run's list of printed certificates (RECCERT).
class DataReportStore
{
public:
    DataReportStore(QSqlDatabase db, QString convoCode);

    QSqlError lastError() const { return m_error; }

    struct Row
    {
        DataReportDesigns::Candidate candidate;
        MasterRows masters; // its codes, and whether each master holds a row of it
    };
    // Active, unnumbered candidates of the degree and the ranges with their masters joined
    // outer, by register number; nothing on an error.
    std::optional<QList<Row>> candidates(const CertificateSelection &selection);

    struct Printed
    {
        QString fregno;
        QString fdegree;
        QString fcollcode;
        QString certNo;
        QDate printDay;
        QDate convocationDate;
        QString printedBy;
        bool firstOfRun = false; // empties the list of the previous run first
    };
    enum class Outcome { Recorded, NumberTaken, NotExactlyOneRow, Failed };
    // In one transaction under the certificate-number lock: the number checked again, exactly
    // one unnumbered row (register number, degree, convocation) numbered and its RECCERT row
    // added. NumberTaken sets *holder ("fregno - fcertno"); Failed sets lastError().
    Outcome record(const Printed &printed, QString *holder);
    // Whether record could write now, asked before a sheet is sent: false (lastError()) when
    // another program holds the database longer than a writer waits.
    bool canRecordNow();

private:
    QSqlDatabase m_db;
    QString m_convo;
    QSqlError m_error;
};
