#pragma once

#include "depository/DepositoryStore.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

// The two exports of the depository window, each building its workbook completely and writing
// it only when nothing failed: the CDSL award workbook of the convocation's printed certificates
// that have their PDF file, and the NSDL workbook of the degree master and the examination
// results. They only read the database.
class DepositoryExport
{
public:
    struct Context
    {
        QSqlDatabase db;
        QString convoCode;
        QString unitCode;
        QString dataFolder; // where CSV/DCPDF and the NSDL pictures are found
        QDateTime when = QDateTime::currentDateTime(); // the file name's stamp
    };

    struct Result
    {
        enum class Outcome {
            Written,         // a workbook file made (path)
            NothingSelected, // CDSL: no printed certificate in the ranges
            NoWorkbook,      // NSDL: no degree rows, so no file
            Failed           // message says why; no file
        };
        Outcome outcome = Outcome::Failed;
        QString message;     // the error, or the list of candidates left out
        QString path;
        QStringList skipped; // register numbers left out (CDSL)
        int rows = 0;        // award or result rows written
    };

    // The largest number of data rows a sheet takes below its header.
    static constexpr int maxDataRows = 1048575;

    static Result cdsl(const Context &context, const DepositoryStore::Range &range);
    static Result nsdl(const Context &context, const QString &answer);

    // The answer to the pass-only question restricts the results: "Y" or "y", blanks trimmed.
    static bool passedOnly(const QString &answer);
    static QString passedOnlyQuestion()
    {
        return QStringLiteral("Do you want to generate the details for Pass students only?. Press Y for Yes, Esc for No");
    }
};
