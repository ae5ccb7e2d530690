#pragma once

#include "platform/docs/DocumentModel.h"

#include <QImage>

// Reads picture files for documents. A file is read once while it stays unchanged; the few
// pictures every certificate shows (seal, signature) are kept, photos pass through.
namespace PictureStore {

// The picture, or null with *error set when the file cannot be read as a picture.
PictureRef load(const QString &path, QString *error = nullptr);

// The picture decoded, with the look applied (for painting and for pictures that are not JPEG).
QImage image(const PictureData &picture, const PictureLook &look = {});

} // namespace PictureStore
