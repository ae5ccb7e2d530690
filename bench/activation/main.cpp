// Builds 200,000 candidates, 20,000 of them fee-paid in one degree over 100 colleges, in a
// fresh SQLite database; then the activation window lists the degree's range "0".."Z", ticks
// every row and saves, and the time of that is printed.
#include "BenchDatabase.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "verification/windows/ACTIVATE.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlField>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// 200,000 candidates, one in ten (200,000 / 20,000 = 10) in the measured degree.
constexpr int candidateCount = 200000;
constexpr int degreeCandidates = 20000;
constexpr int colleges = 100;

bool fill(const QSqlDatabase &db)
{
    Transaction transaction(db);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO convo (fregno, fname, fdegree, fcollcode, fconvocode, ffeepaid) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < candidateCount; ++i) {
        // True for i = 0, 10, 20, …, exactly 20,000 rows.
        const bool inDegree = i % (candidateCount / degreeCandidates) == 0;
        insert.addBindValue(QStringLiteral("R%1").arg(i, 8, 10, QLatin1Char('0')));
        insert.addBindValue(QStringLiteral("CANDIDATE %1").arg(i));
        // The other rows spread over BA0..BA6, so the window must filter 180,000 rows out.
        insert.addBindValue(inDegree ? QStringLiteral("BCOM") : QStringLiteral("BA%1").arg(i % 7));
        // Three-digit college codes "000".."099", matching the college rows inserted below.
        insert.addBindValue(QStringLiteral("%1").arg(i % colleges, 3, 10, QLatin1Char('0')));
        insert.addBindValue(QStringLiteral("024"));
        // Every BCOM row is fee-paid; of the rest only odd i are, so half of them carry 'F'.
        insert.addBindValue(inDegree || i % 2 ? QStringLiteral("T") : QStringLiteral("F"));
        if (!insert.exec())
            return false;
    }
    // The degree and college rows go in after the candidates but inside the same transaction.
    if (!Sql::execute(db, QStringLiteral("INSERT INTO degree (fdegree, fdescpn) VALUES ('BCOM', 'COMMERCE')")))
        return false;
    for (int c = 0; c < colleges; ++c) {
        if (!Sql::execute(db, QStringLiteral("INSERT INTO college (fcollcode, fcollname) VALUES (?, ?)"),
                          {QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0')), QStringLiteral("COLLEGE %1").arg(c)}))
            return false;
    }
    return transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is built so the window can be created without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QSqlDatabase db = benchDatabase(dir, [&](const QSqlDatabase &fresh) { return fill(fresh); });
    if (!db.isValid())
        return 1;
    Session session;
    // Made current before the window is built and cleared again at the end.
    Session::setCurrent(&session);
    session.gConn = db;
    // Matches the fconvocode given to every inserted row.
    session.gConvoCode = QStringLiteral("024");

    ACTIVATE window;
    // Put in edit mode before the degree and the range "0".."Z" are typed, which covers every "R…"
    // number.
    window.AEDproc(QStringLiteral("edit"));
    window.text(0)->setText(QStringLiteral("BCOM"));
    window.text(1)->setText(QStringLiteral("0"));
    window.text(2)->setText(QStringLiteral("Z"));
    // A one-row record holding just fdegree = BCOM, wrapped as a recordset for display_record.
    QSqlRecord row;
    row.append(QSqlField(QStringLiteral("fdegree"), QMetaType(QMetaType::QString)));
    row.setValue(0, QStringLiteral("BCOM"));
    auto group = std::make_shared<NavRecordset>(QList<QSqlRecord>{row});

    QElapsedTimer timer;
    timer.start();
    // Listing, ticking and saving are all inside the timing.
    window.display_record(group, QStringLiteral("edit"));
    const int listed = window.spread()->dataRowCount();
    window.chk(0)->setChecked(true);
    window.CmdSave_Click();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    const auto active = Sql::scalar(db, QStringLiteral("SELECT count(*) FROM convo WHERE factive = 'T'"));
    std::printf("%d candidates listed, %d activated\n", listed, active ? active->toInt() : -1);
    // Drops the connection and the current session before the locals go out of scope.
    session.gConn = QSqlDatabase();
    Session::setCurrent(nullptr);
    std::printf("activation_load_save: %.2f s\n", seconds);
    // Succeeds only when 20,000 rows were listed and exactly 20,000 rows carry factive 'T'; no row
    // was inserted with factive set, so any extra would come from the save.
    return listed == degreeCandidates && active && active->toInt() == degreeCandidates ? 0 : 1;
}
