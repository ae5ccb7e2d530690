#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class NavRecordset;

// The institution's details in the CONTROL row, as the control record editor shows them.
struct ControlRecord
{
    // fcompany, fadd1..fadd4, fphone, ffax, femail, fsignauth1, fsignauth2, in this order.
    QStringList texts = QStringList(10);
    QString convocationDate; // "dd/mm/yyyy", empty when none
    bool degreeInKannada = false;

    bool operator==(const ControlRecord &) const = default;
};

// The appearance columns of the CONTROL row; an empty optional stands for a null column.
struct AppearanceSettings
{
    std::optional<QString> screen;      // FSCOL
    std::optional<QString> fieldsEntry; // FTOCOL
    std::optional<QString> fieldsDefault; // FTDCOL
    std::optional<QString> fieldText;   // FFONTCOL
    std::optional<QString> labelText;   // FLBFONTCOL
    std::optional<QString> fontName;    // FFONT
    std::optional<QString> fontSize;    // FFONTSIZE

    bool operator==(const AppearanceSettings &) const = default;
};

// Reads and writes the single CONTROL row: the institution's details and the appearance.
// Every value is bound; each save runs in one transaction and applies to every row, as the
// table holds one.
class ControlStore
{
public:
    explicit ControlStore(const QSqlDatabase &db) : m_db(db) {}

    static QStringList textColumns();

    // The window's browse rows ("select * from control order by fcompany").
    std::shared_ptr<NavRecordset> navigation(QSqlError *error = nullptr) const;

    // The first row; an empty optional with no error when the table has no row.
    std::optional<ControlRecord> load(QSqlError *error = nullptr) const;
    // The refusal of a save whose row another user changed since it was loaded.
    static QString changedElsewhere();

    // Inserts the row when the table has none, else updates every row. Texts are stored
    // trimmed; an empty date stores null. loaded is what the window showed (nothing for an
    // empty table): when the row holds something else by now, nothing is stored and the error
    // says changedElsewhere(). False with the cause when nothing was stored.
    bool save(const ControlRecord &record, const std::optional<ControlRecord> &loaded,
              QSqlError *error = nullptr) const;

    // The appearance of the first row in the order of FSCOL. With insertWhenEmpty an empty
    // table first gets the row holding only the company "Quenmar". Nothing when there is no row
    // or the table cannot be read.
    std::optional<AppearanceSettings> appearance(bool insertWhenEmpty, QSqlError *error = nullptr) const;
    // Stores the seven appearance values, trimmed, into every row, unless the row no longer
    // holds the loaded ones (as save()).
    bool saveAppearance(const AppearanceSettings &settings, const std::optional<AppearanceSettings> &loaded,
                        QSqlError *error = nullptr) const;
    // The settings window's defaults.
    static AppearanceSettings defaultSettings();

private:
    QSqlDatabase m_db;
};
