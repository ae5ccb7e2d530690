#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The selection of the printing window as the checks and the run read it.
struct CertificateSelection
{
    QString degree;      // text(0)
    QString fromCollege; // text(1)
    QString toCollege;   // text(28)
    QString fromRegNo;   // text(2)
    QString toRegNo;     // text(3)
    QString prefix;      // text(4)
    QString startSerial; // text(5)
    QString endSerial;   // text(30)
    QString certType;    // text(6)
    QString convDate;    // text(26)
    QString certDate;    // mskdt(0), "dd/mm/yyyy"
    QString nameTop;     // text(11)
    // The "Top / Left" frame, boxes text(11) to text(25) in box order (Top, Left, then font sizes).
    QStringList offsets;
    QString colour;      // text(27)
    bool temp = false;      // chk(0)
    bool diploma = false;   // chk(1)
    bool facsimile = true;  // chk(2)
    bool pdfMode = false;   // the window's Tag "P"
    QString operation;      // PrintOperation: "preview", "print" or "spool"
};

// The certificate number: the prefix and the serial with at least six digits.
QString CertNo(const QString &prefix, qint64 serial);
