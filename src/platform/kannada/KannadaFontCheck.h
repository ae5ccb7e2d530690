#pragma once

#include <QString>
#include <QStringList>

// Loads the Kannada fonts from the data folder at start and warns, naming them, about those missing.
// Returns the missing families.
QStringList loadKannadaFontsAtStart();

// For a run about to print Kannada text: false, after a message naming the font, when it is missing.
bool requireKannadaFont(const QString &family);
