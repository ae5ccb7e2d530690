#pragma once

#include "platform/docs/DocumentLayout.h"

// Writes laid-out documents as PDF files of our own making: every file is complete in itself
// (its fonts embedded as subsets, its pictures inside), while the work of subsetting a font and
// encoding a picture is done once per program run and reused by every file that needs it.
namespace PdfExport {

// The file's bytes; empty when a font of the layout cannot be embedded.
QByteArray toBytes(const DocumentLayout &layout);

// Writes the file whole or not at all; false with *error (the system's reason) on failure.
bool write(const DocumentLayout &layout, const QString &path, QString *error = nullptr);

// Checks the document's fonts, lays it out and writes it; a missing font writes nothing.
bool writeDocument(const Document &document, const QString &path, QString *error = nullptr);

} // namespace PdfExport
