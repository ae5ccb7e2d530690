#pragma once

#include "PhotoPasteQuery.h"

#include <QDateTime>
#include <functional>

class Workbook;

// The photo-paste sheet as a workbook, for the institution whose papers are built in the
// spreadsheet: one worksheet per college, named by its code and put first, boxes of three cells
// (photo, register number, name) four across in columns A, C, E and G, a band every four rows.
// The page header names the institution and the college. onRow hears "Degree : .., College : ..,
// Reg. No. : .." for each candidate.
PhotoPasteRun buildPhotoPasteWorkbook(Workbook &workbook, const QSqlDatabase &db,
                                        const PhotoPasteSelection &selection, const SheetInstitution &institution,
                                        const std::function<void(const QString &)> &onRow = {});

// The page header's centre: the institution in bold 18 point, its first two address lines and
// the college in 14 point; "&" in the data doubled, the college part cut so the header keeps
// within the spreadsheet's 255 characters.
QString photoPasteHeader(const SheetInstitution &institution, const QString &college, const QString &collegeName,
                         const QString &town);

// Builds the workbook, saves it as "Photo Paste <stamp>.xlsx" in Workbooks/ and opens it; the
// saved path in *path.
PhotoPasteRun writePhotoPasteWorkbook(const QSqlDatabase &db, const PhotoPasteSelection &selection,
                                        const SheetInstitution &institution,
                                        const std::function<void(const QString &)> &onRow, QString *path,
                                        const QDateTime &when = QDateTime::currentDateTime());
