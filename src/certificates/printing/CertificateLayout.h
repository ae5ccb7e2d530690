#pragma once

#include "certificates/printing/CertificateRunRules.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class DocumentCursor;
struct Document;

// One candidate of a certificate run: the columns of the run's selection, by their names.
struct CertificateCandidate
{
    QString fregno;
    QString fname;
    QString fnamekan;
    QString fcollcode;
    QString fcollname;
    QString fdegree;
    QString fdescpn;
    QString fdescpnkan;
    QString fyear;
    QString fclasscode;
    QString funivcode;
    QString fclassdesc;
    QString fclassdesckan;
    QString fspecial;
    QString fspecialkan;
    QString fexamdate;
    QString fexamdatekan;
    QString convoFdate; // masconvo.fdate, the convocation date as text
    QString convoFdatekan;
    QString fconvocode;
    QString fconvoname;
    QString fconvonamekan;
    QString fexamtype;
    QString fcertno;      // the stored number (the depository mode's candidates have one)
    QDate fprinteddate;   // convo.fdate, the certificate date stored when it was printed
};

// What a layout needs of the run besides the candidate.
struct CertificateSettings
{
    QDate certificateDate;       // the "Printed" date box
    QString certificateDateText; // as typed, "dd/mm/yyyy"
    QString certNo;              // prefix and serial, "AB000061"
    QString photoFile;           // full path, or empty
    bool facsimile = true;       // "Facsimile Req?": vc.jpg, else vcm.jpg
    bool diploma = false;
    QString certType;            // "1", "2", ...
    QString databaseName;        // "CONVO" or "CONVODIST"
    QString unitCode;            // the institution code
    QString degkan;              // CONTROL.fdegkan, "T" when the degree is also in Kannada
    QString colour;              // the Color box
    quint32 colourNumber = 0;    // the Color box as a colour number (runs with the colourBox rule)
    double sideOffset = 0;       // the Name Top box, inches taken off both side margins
    QString convoCode;           // the signed-in convocation
    bool pdfMode = false;        // the depository mode: numbered certificates rebuilt as PDF files
    QSqlDatabase db;             // for the layout's own look-ups
};

// A certificate layout types one candidate's page(s) at the cursor; the run has set the page
// up (A4, portrait, margins) before. Registered by key with CertificateLayouts.
class CertificateLayout
{
public:
    virtual ~CertificateLayout() = default;
    // Checks what the layout needs before the first certificate (configured texts, fonts,
    // pictures); false with the message to show.
    virtual bool prepare(const CertificateSettings &settings, QString *message)
    {
        Q_UNUSED(settings);
        Q_UNUSED(message);
        return true;
    }
    // How the run differs from the standard certificate's for this layout.
    virtual CertificateRunRules runRules() const { return {}; }
    // Writes the depository copy of a finished certificate (layouts with the depositoryPdf rule);
    // false with the reason.
    virtual bool exportPdf(const Document &document, const QString &path, const QString &certNo, QString *error)
    {
        Q_UNUSED(document);
        Q_UNUSED(path);
        Q_UNUSED(certNo);
        *error = QStringLiteral("This certificate has no PDF file.");
        return false;
    }
    // Whether the message of the last failed build is an error (critical icon) rather than a warning.
    virtual bool lastMessageIsCritical() const { return false; }
    // Whether that message is shown with an empty title bar rather than the program's title.
    virtual bool lastMessageUntitled() const { return false; }
    // Types the candidate's certificate; false with the message to show ends the run.
    virtual bool build(const CertificateCandidate &candidate, const CertificateSettings &settings,
                       DocumentCursor &cursor, QString *message) = 0;
};
