#pragma once

#include <QSet>
#include <QString>

// The depository's certificate PDF files in the data folder's CSV/DCPDF: one per candidate row,
// named by institution, register number, year and exam type. A file that exists marks the
// certificate as exported.
namespace DepositoryPdf {

// "DC_<unit>_<regno>_F_<year>_<examtype>.pdf", every piece as stored; empty when a piece could
// lead out of the folder ('/', '\' or "..").
QString fileName(const QString &unitCode, const QString &regNo, const QString &year, const QString &examType);

// Why fileName gives no name: the pieces that keep it from naming a file, as "exam type cannot
// name a PDF file" or "register number and year cannot name a PDF file".
QString unnamedReason(const QString &unitCode, const QString &regNo, const QString &year, const QString &examType);

// The folder's file names, read once and kept current by the caller, compared without regard
// to case (a run over thousands of candidates must not list the folder for each).
class Listing
{
public:
    explicit Listing(const QString &folder);
    bool contains(const QString &name) const;
    void add(const QString &name);
    QString path(const QString &name) const;

private:
    QString m_folder;
    QSet<QString> m_names; // case-folded
};

} // namespace DepositoryPdf
