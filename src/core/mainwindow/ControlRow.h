#pragma once

#include <QString>

class QSqlDatabase;
class Session;

// The main window's reads of the institution's control row.
namespace ControlRow {

// gFontSize, gColFieldDefault, gColFieldEntry, with their defaults for null columns. With no
// row they keep their values. False and the error text when the query fails.
bool readAppearance(const QSqlDatabase &db, Session &session, QString *error = nullptr);

// gControlRs, gUnitCode, gAdd1..gAdd4 and, for the code "000", gCompany. With no row nothing
// changes. Returns the main window's caption when the code asks for one, else the empty text.
bool readInstitution(const QSqlDatabase &db, Session &session, QString *caption, QString *error = nullptr);

} // namespace ControlRow
