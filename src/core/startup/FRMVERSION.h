#pragma once

#include "SchemaUpdater.h"

#include <QDialog>
#include <QSqlDatabase>

class QLabel;

// The schema updater's window: brings the database to the program's schema, stores the
// program's version, asks for a restart and ends the program.
class FRMVERSION : public QDialog
{
    Q_OBJECT

public:
    // storedVersion: the version the database was last brought to (empty on a first start).
    explicit FRMVERSION(const QSqlDatabase &db, const QString &storedVersion = QString(), QWidget *parent = nullptr);

    QLabel *Label1() const { return m_label1; }

    // The update run. A failure is shown and ends the program without storing the version,
    // so the next start tries again. An index the stored rows keep out is named in a box of
    // its own before the closing message.
    void run();
    SchemaUpdateResult UPD_VERSION();

private:
    // What the update stopped at: the place, the statement (empty when it is not one
    // statement) and the database's refusal.
    struct Refused
    {
        QString where;
        QString statement;
        QSqlError error;
    };
    // The failure's message; a statement the role may not run says that the owner's role must
    // start this version first, and whether the update had changed anything.
    static QString failureText(const QSqlDatabase &db, const Refused &refused, const SchemaUpdateResult &done);
    void fail(const Refused &refused, const SchemaUpdateResult &done);

    QSqlDatabase m_db;
    QString m_storedVersion;
    QLabel *m_label1 = nullptr;
};
