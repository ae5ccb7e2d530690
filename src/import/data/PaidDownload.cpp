/*
 * Copies the paid online applications into the local CONVOFEE table and brings their contact
 * details into the candidates' CONVO rows. run() reads every remote row first, finding each column
 * by name through kColumns, converting amounts and dates and checking widths; a row that fails is
 * listed as skipped and kept with an empty application number, so the writing phase passes over
 * it. Then, in one writing transaction, it inserts applications not yet present, puts each
 * candidate's first contact details in a temporary table and updates CONVO from it in one
 * statement. closingMessage() turns the counts and the skip list into the final message.
 */
#include "PaidDownload.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The application's columns as the online table names them, and where CONVOFEE keeps them.
struct Column
{
    // online is the column's name in the remote result; local is its name in CONVOFEE.
    const char *online;
    const char *local;
};
constexpr Column kColumns[] = {
    {"FAPPNO", "FAPPNO"},     {"FREGNO", "FREGNO"},     {"FNAME", "FNAME"},       {"FDOB", "FDOB"},
    {"FMOBILE", "FMOBILE"},   {"FEMAIL", "FEMAIL"},     {"FPOSTADDR1", "FADDR1"}, {"FPOSTADDR2", "FADDR2"},
    {"FPOSTADDR3", "FADDR3"}, {"FPOSTADDR4", "FADDR4"}, {"FAMOUNT", "FAMOUNT"},   {"FPHOTOPATH", "FPHOTOPATH"},
    {"FREGDATE", "FREGDATE"}, {"FREGIP", "FREGIP"},     {"FPAYTYPE", "FPAYTYPE"}, {"FPAYSTATUS", "FPAYSTATUS"},
    {"FPAYDATE", "FPAYDATE"}, {"FTRANID", "FTRANID"},   {"FCATPATH", "FCATPATH"}, {"FRECCER", "FRECCER"},
    {"FSCHEME", "FSCHEME"},   {"FCITY", "FCITY"},       {"FSTATE", "FSTATE"},     {"FPINCODE", "FPINCODE"}};
constexpr int kCount = int(std::size(kColumns));
// Positions in kColumns; reordering kColumns means changing these too.
constexpr int kAppNo = 0, kRegNo = 1, kMobile = 4, kEmail = 5, kAddr1 = 6, kAmount = 10, kRegDate = 12;

struct Application
{
    QVariantList values; // CONVOFEE's, in kColumns order, bound as they go in
    QString appNo;
    QString regNo;
    // Same order as contactColumns in run(): four address lines, mobile, e-mail.
    QStringList contact; // faddr1..4, fmobile, femail for CONVO
};

// Temporary table created and dropped inside run()'s transaction.
const QString kWork = QStringLiteral("dqx_paid_work");

} // namespace

QString PaidDownload::remoteQuery()
{
    // Only payments with status 'success' whose candidate's online student row has an empty or
    // null certificate number, in register-number order.
    return QStringLiteral(" select t.* from dctran t, dcstud s where t.fregno = s.fregno and t.fpaystatus = 'success' "
                          "and ifnull(s.fcertno,'') = '' order by t.fregno");
}

PaidDownload::Result PaidDownload::run(const QSqlDatabase &local, const QSqlDatabase &online, const Listener &listener)
{
    Result result;
    auto fail = [&result](const QString &why) {
        result.outcome = Result::Outcome::Failed;
        result.error = why;
        return result;
    };
    QSqlQuery remote(online);
    if (!remote.exec(remoteQuery()))
        return fail(Sql::errorMessage(remote.lastError(), QStringLiteral(" ")));
    // Each column is found by name once, so the remote column order does not matter; a missing
    // column fails before any row is read.
    int positions[kCount];
    for (int c = 0; c < kCount; ++c) {
        positions[c] = remote.record().indexOf(QLatin1String(kColumns[c].online));
        if (positions[c] < 0)
            return fail(
                QStringLiteral("The online table dctran has no column %1").arg(QLatin1String(kColumns[c].online)));
    }

    // Read and check every row first.
    QList<Application> applications;
    while (remote.next()) {
        Application app;
        QString why;
        for (int c = 0; c < kCount; ++c) {
            const QVariant value = remote.value(positions[c]);
            // A Null value reads as empty text.
            const QString text = value.isNull() ? QStringLiteral("") : value.toString();
            if (c == kAmount) {
                bool ok = true;
                // An empty amount is stored as Null, "12.50" as 12.5; text that is no number marks
                // the row skipped.
                const double amount = text.isEmpty() ? 0 : text.toDouble(&ok);
                // Only the first problem of a row is kept as its reason; the later columns are
                // still read.
                if (!ok && why.isEmpty())
                    why = QStringLiteral("FAMOUNT \"%1\" is no amount").arg(text);
                app.values << (text.isEmpty() ? QVariant() : QVariant(amount));
            } else if (c == kRegDate) {
                // The date comes from the driver's value and is stored as Sql::toDbValue converts
                // it for the local database.
                const QDateTime moment = value.toDateTime();
                if (!text.isEmpty() && !moment.isValid() && why.isEmpty())
                    why = QStringLiteral("FREGDATE \"%1\" is no date").arg(text);
                app.values << (text.isEmpty() ? QVariant() : Sql::toDbValue(local, moment));
            } else {
                // Positions 6 to 9 are the four address lines; only those are backquoted here.
                const QString stored = c >= kAddr1 && c < kAddr1 + 4 ? backquoted(text) : text;
                if (why.isEmpty())
                    why = widthProblem(QStringLiteral("CONVOFEE"), QLatin1String(kColumns[c].local), stored,
                                       QLatin1String(kColumns[c].online));
                app.values << stored;
            }
        }
        app.appNo = app.values.at(kAppNo).toString();
        // Stored trimmed and upper case, " u1001 " becoming "U1001", to match the upper(trim())
        // comparison in the CONVO update.
        app.regNo = codeValue(app.values.at(kRegNo).toString());
        app.values[kRegNo] = app.regNo;
        const QStringList contactColumns{"faddr1", "faddr2", "faddr3", "faddr4", "fmobile", "femail"};
        const QList<int> sources{kAddr1, kAddr1 + 1, kAddr1 + 2, kAddr1 + 3, kMobile, kEmail};
        for (int i = 0; i < sources.size(); ++i) {
            // Mobile and e-mail are backquoted here as well, and each value is checked against
            // CONVO's own widths, not only CONVOFEE's.
            const QString value = backquoted(app.values.at(sources.at(i)).toString());
            if (why.isEmpty())
                why = widthProblem(QStringLiteral("CONVO"), contactColumns.at(i), value,
                                   QLatin1String(kColumns[sources.at(i)].online));
            app.contact << value;
        }
        // A skipped row stays in the list with its number cleared, so it counts in rows and
        // progress while the writing loop passes over it.
        if (!why.isEmpty() || app.appNo.isEmpty()) {
            result.skipped.append(
                {app.appNo, app.regNo, why.isEmpty() ? QStringLiteral("no application number") : why});
            app.appNo.clear();
        }
        applications.append(app);
    }
    if (remote.lastError().isValid())
        return fail(Sql::errorMessage(remote.lastError(), QStringLiteral(" ")));
    result.rows = int(applications.size());
    // Only an empty result counts as nothing to import; when every row was skipped the run still
    // goes on and reports them.
    if (result.rows == 0) {
        result.outcome = Result::Outcome::NothingToImport;
        return result;
    }

    QSqlError error;
    // Any failure from here on reports zero copied and zero marked, matching the message that
    // nothing was written.
    auto dbFail = [&] {
        result.copied = 0;
        result.markedPaid = 0;
        return fail(Sql::errorMessage(error, QStringLiteral(" ")) + QStringLiteral("\rNothing was written."));
    };
    Transaction transaction(local, Transaction::Mode::Writing);
    if (!transaction.isActive()) {
        error = transaction.error();
        return dbFail();
    }
    // Read inside the transaction; the set also takes each number inserted, so an application that
    // comes twice in the online result is copied once.
    const std::optional<QVariantList> present =
        Sql::firstColumn(local, QStringLiteral("SELECT fappno FROM convofee"), {}, &error);
    if (!present)
        return dbFail();
    QSet<QString> appNos;
    for (const QVariant &value : *present)
        appNos.insert(value.toString());

    QStringList names;
    for (const Column &column : kColumns)
        names << QLatin1String(column.local);
    QSqlQuery insert(local);
    if (!insert.prepare(
            QStringLiteral("INSERT INTO convofee (%1) VALUES (%2)")
                .arg(names.join(QStringLiteral(", ")), QStringList(kCount, QStringLiteral("?")).join(u", ")))) {
        error = Sql::failure(insert);
        return dbFail();
    }
    // The first application of a candidate gives the address: later ones find the rows paid.
    if (!Sql::execute(local,
                      QStringLiteral("CREATE TEMPORARY TABLE %1 (fregno VARCHAR(20), faddr1 VARCHAR(50), "
                                     "faddr2 VARCHAR(50), faddr3 VARCHAR(50), faddr4 VARCHAR(50), "
                                     "fmobile VARCHAR(10), femail VARCHAR(50))")
                          .arg(kWork),
                      {}, &error) ||
        !Sql::execute(local, QStringLiteral("CREATE INDEX %1_reg ON %1 (fregno)").arg(kWork), {}, &error))
        return dbFail();
    QSqlQuery work(local);
    if (!work.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kWork))) {
        error = Sql::failure(work);
        return dbFail();
    }
    QSet<QString> candidates;
    int rowNumber = 0;
    for (const Application &app : std::as_const(applications)) {
        ++rowNumber;
        if (listener.status)
            listener.status(QStringLiteral("Downloading Details ...") + app.regNo);
        if (listener.percent)
            listener.percent(int(qint64(rowNumber) * 100 / result.rows));
        if (app.appNo.isEmpty())
            continue;
        if (!appNos.contains(app.appNo)) {
            for (int c = 0; c < kCount; ++c)
                insert.bindValue(c, app.values.at(c));
            if (!insert.exec()) {
                error = Sql::failure(insert);
                return dbFail();
            }
            appNos.insert(app.appNo);
            ++result.copied;
        }
        // Only the first application per register number goes into the work table, so each
        // candidate has one row to update from.
        if (!candidates.contains(app.regNo)) {
            candidates.insert(app.regNo);
            work.bindValue(0, app.regNo);
            for (int i = 0; i < app.contact.size(); ++i)
                work.bindValue(i + 1, app.contact.at(i));
            if (!work.exec()) {
                error = Sql::failure(work);
                return dbFail();
            }
        }
    }
    // One statement updates every CONVO row whose trimmed, upper-cased register number is in the
    // work table, leaving rows with a certificate number or already marked 'T'; a negative count
    // means it failed.
    result.markedPaid = Sql::executeCount(
        local,
        QStringLiteral("UPDATE convo SET faddr1 = w.faddr1, faddr2 = w.faddr2, faddr3 = w.faddr3, faddr4 = w.faddr4, "
                       "fmobile = w.fmobile, femail = w.femail, ffeepaid = 'T' FROM %1 w "
                       "WHERE w.fregno = upper(trim(convo.fregno)) AND coalesce(convo.fcertno, '') = '' "
                       "AND coalesce(convo.ffeepaid, '') <> 'T'")
            .arg(kWork),
        {}, &error);
    // Dropped inside the transaction, so a later run on the same connection can create the table
    // again.
    if (result.markedPaid < 0 || !Sql::execute(local, QStringLiteral("DROP TABLE %1").arg(kWork), {}, &error))
        return dbFail();
    if (!transaction.commit()) {
        error = transaction.error();
        return dbFail();
    }
    return result;
}

QString PaidDownload::closingMessage(const Result &result)
{
    // The closing lines are joined with '\r', as skipLines joins its own.
    QStringList lines{QStringLiteral("Completed Successfully"),
                      QStringLiteral("Applications copied: %1").arg(result.copied),
                      QStringLiteral("Candidate rows marked paid: %1").arg(result.markedPaid),
                      QStringLiteral("Skipped: %1").arg(result.skipped.size())};
    if (!result.skipped.isEmpty())
        lines << skipLines(result.skipped);
    return lines.join(QLatin1Char('\r'));
}
