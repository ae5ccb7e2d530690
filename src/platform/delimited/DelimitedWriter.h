#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Writes a "|"-separated 8-bit text file: one line per call, CR LF at the end of each, no heading, no
// quoting. Text goes out as windows-1252; the characters U+0080-U+009F go out as the byte of the same
// value, so 8-bit Kannada texts keep their bytes. A character windows-1252 lacks becomes '?'.
class DelimitedWriter
{
public:
    // Creates the file new and empty (the folder must exist); false with errorString().
    bool open(const QString &path);
    // False, writing nothing, when a field holds the separator or a line break: the line would
    // not read back as the same fields.
    bool writeLine(const QStringList &fields);
    bool close();
    QString errorString() const { return m_error; }

    static QByteArray encode(QStringView text);

private:
    QFile m_file;
    QString m_error;
};
