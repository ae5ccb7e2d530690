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
    // so the next start tries again.
    void run();
    SchemaUpdateResult UPD_VERSION();

private:
    void fail(const QSqlError &error);

    QSqlDatabase m_db;
    QString m_storedVersion;
    QLabel *m_label1 = nullptr;
};
