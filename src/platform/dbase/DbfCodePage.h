#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

// The character set of a table's text, chosen by the language-driver byte of its header. Single-byte
// code pages decode through a 256-entry table; the four double-byte ones through iconv.
class DbfCodePage
{
public:
    // windows-1252, the code page of a table whose driver byte is unknown or zero.
    DbfCodePage();
    static DbfCodePage forLanguageDriver(quint8 driver);
    // By iconv name ("CP437", "CP1252", ...); windows-1252 when iconv does not know the name.
    static DbfCodePage byName(const QByteArray &name);

    QByteArray name() const { return m_name; }
    QString decode(const char *bytes, qsizetype size) const;

    struct Table; // the characters of the 256 bytes

private:
    QByteArray m_name;
    std::shared_ptr<const Table> m_table; // null for a double-byte code page
};
