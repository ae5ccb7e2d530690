#pragma once

#include "import/data/OnlineDb.h"
#include "import/data/StudentUpload.h"
#include "platform/delimited/DelimitedWriter.h"

#include <QList>
#include <functional>
#include <optional>

class Session;

// The student list of each student file: written to CSV/CNVAPPDATA.csv in the data folder (the
// window's work file) and inserted into the online table dcstud through a new connection, in one
// remote transaction after the file's local commit. A row the online table's key
// holds already (a corrected file sent again) is passed over and counted; any other refusal fails
// the upload. The online settings are read by prepare(), before a run's first file.
class OnlineStudentUpload : public StudentUpload
{
public:
    // workFile is told the upload file's path when a file starts.
    OnlineStudentUpload(Session &session, std::function<void(const QString &)> workFile = {});

    static QString relativePath() { return QStringLiteral("CSV/CNVAPPDATA.csv"); }
    static QStringList columns();
    static QString connectFailure() { return QStringLiteral("Error in connecting to database!!"); }

    bool prepare(QString *error) override;
    bool start(QString *error) override;
    bool addLine(const QStringList &fields, QString *error) override;
    bool finish(int *uploaded, int *alreadyOnline, QString *error) override;
    void abandon() override;

private:
    Session &m_session;
    std::function<void(const QString &)> m_workFile;
    std::optional<OnlineDbSettings> m_settings;
    DelimitedWriter m_writer;
    QList<QStringList> m_lines;
};
