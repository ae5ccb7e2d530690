#pragma once

#include "DbfCodePage.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>

struct DbfField
{
    QString name;   // as stored, at most 10 characters
    char type = 'C'; // 'C', 'N', 'F', 'D' or 'L'
    int length = 0;
    int decimals = 0;
    int offset = 0; // within the record, after the deletion flag
};

// A dBASE IV table file: header, field descriptors and fixed-length records, read from the table
// file alone (no memo, no index). Values come out in the text form the imports join into their
// statements; an empty text is a field without a value (Null).
class DbfTable
{
public:
    DbfTable();
    ~DbfTable();
    DbfTable(const DbfTable &) = delete;
    DbfTable &operator=(const DbfTable &) = delete;

    // Maps the file and checks its header; false with errorString() for anything that is not a
    // whole, readable dBASE IV table.
    bool open(const QString &path);
    // The same for a table held in memory (the name only goes into messages).
    bool openBytes(const QByteArray &bytes, const QString &name = QString());
    QString errorString() const { return m_error; }

    quint8 version() const { return m_version; }
    quint8 languageDriver() const { return m_languageDriver; }
    const DbfCodePage &codePage() const { return m_codePage; }

    int fieldCount() const { return int(m_fields.size()); }
    const DbfField &field(int index) const { return m_fields.at(index); }
    // The field of that name, without regard to case; -1 when the table has none.
    int fieldIndex(QStringView name) const;

    // Records as stored, deleted ones included.
    quint32 recordCount() const { return m_recordCount; }
    bool isDeleted(quint32 record) const { return recordData(record)[0] == '*'; }
    // False when a record's deletion flag is neither blank nor '*' (a damaged table).
    bool hasValidFlag(quint32 record) const
    {
        const char flag = recordData(record)[0];
        return flag == ' ' || flag == '*';
    }

    // Text form of a value: character fields lose their right pad blanks (leading blanks stay),
    // numbers lose leading zeros and trailing decimal zeros ("600.00" is "600"), dates are
    // "dd/mm/yyyy", logical values "True" or "False". Blank values give the empty text.
    QString text(quint32 record, int field) const;
    // Like text(), each byte taken as the character of the same code (the 8-bit Kannada texts).
    QString byteText(quint32 record, int field) const;
    // The stored bytes of a value, pad blanks included.
    QByteArrayView raw(quint32 record, int field) const;
    // True when a value is not one its type can hold: a number field that is not a number (dBASE
    // fills it with "*" when the number did not fit) or a date that is not a calendar date in
    // "yyyymmdd" (half blank included). Blank values and a date of zeros are no value, not damage.
    bool isDamaged(quint32 record, int field) const { return isDamaged(m_fields.at(field).type, raw(record, field)); }
    static bool isDamaged(char type, QByteArrayView stored);

    const char *recordData(quint32 record) const
    {
        return m_data + m_headerLength + qint64(record) * m_recordLength;
    }

    // Text forms of the value types, usable on their own.
    static QString numberText(QByteArrayView stored);
    static QString dateText(QByteArrayView stored);
    static QString logicalText(QByteArrayView stored);

private:
    bool parse(const QString &name);
    bool fail(const QString &text);
    QString decodedText(quint32 record, int field, bool byteForCodePoint) const;

    std::unique_ptr<QFile> m_file;
    QByteArray m_bytes;
    const char *m_data = nullptr;
    qint64 m_size = 0;
    QString m_error;
    quint8 m_version = 0;
    quint8 m_languageDriver = 0;
    DbfCodePage m_codePage;
    quint32 m_recordCount = 0;
    int m_headerLength = 0;
    int m_recordLength = 0;
    QList<DbfField> m_fields;
};
