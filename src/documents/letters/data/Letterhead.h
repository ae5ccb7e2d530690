#pragma once

#include <QString>

class DocumentCursor;

// The institution's letterhead of the covering letters, from the data folder's
// config/letterhead.ini ([Letterhead]: KannadaName as hexadecimal glyph bytes, Name, Address,
// ReferencePrefix) and the logo ms.jpg of the data folder (any case), when present.
class Letterhead
{
public:
    static QString fileName() { return QStringLiteral("letterhead.ini"); }
    static QString kannadaFont() { return QStringLiteral("Nudi 01 k"); }

    // Reads the texts from config/ under dataFolder; false with *message naming the missing file
    // or text.
    bool load(const QString &dataFolder, QString *message);
    // False with *message when the Kannada name's font is not installed.
    static bool checkFont(QString *message);

    QString kannadaName() const { return m_kannadaName; }
    QString name() const { return m_name; }
    QString address() const { return m_address; }
    QString referencePrefix() const { return m_referencePrefix; }

    // Types the block into the page header: the Kannada name, the logo, the upper-case name,
    // then the address line; the cursor stays in the header.
    void type(DocumentCursor &cursor) const;

private:
    QString m_kannadaName;
    QString m_name;
    QString m_address;
    QString m_referencePrefix;
    QString m_logo;
};
