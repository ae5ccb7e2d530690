#pragma once

#include "PhotoPasteQuery.h"
#include "platform/docs/DocumentModel.h"

// A photo-paste run with the document it built.
struct PhotoPasteSheet : PhotoPasteRun
{
    Document document;
};

// The photo-paste sheet as a document: A4 pages with the institution in the header and
// "<page> of <pages>" in the footer, one 7-column table of bands: four photo boxes ("Affix
// Photo Here") over the register number with the serial and the name, four bands a page.
PhotoPasteSheet buildPhotoPasteDocument(const QSqlDatabase &db, const PhotoPasteSelection &selection,
                                        const SheetInstitution &institution);
