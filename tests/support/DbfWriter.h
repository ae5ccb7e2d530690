#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes small dBASE IV tables for tests: values are given as the file stores them and padded by
// type (character values on the right, numbers on the left). Header fields can be overridden to
// build damaged tables.
class DbfWriter
{
public:
    struct Field
    {
        QByteArray name;
        char type = 'C';
        int length = 10;
        int decimals = 0;
    };

    explicit DbfWriter(const QList<Field> &fields);

    DbfWriter &version(quint8 version);
    DbfWriter &languageDriver(quint8 driver);
    DbfWriter &record(const QList<QByteArray> &values, bool deleted = false);

    QByteArray bytes() const;
    bool save(const QString &path) const;

    // The usual student file: the fields the imports read, in the order colleges deliver them.
    static QList<Field> studentFields();

private:
    QList<Field> m_fields;
    QList<QByteArray> m_records;
    quint8 m_version = 0x03;
    quint8 m_driver = 0x57;
};
