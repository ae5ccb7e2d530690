#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class DocumentCursor;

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
    double sideOffset = 0;       // the Name Top box, inches taken off both side margins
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
    // Types the candidate's certificate; false with the message to show ends the run.
    virtual bool build(const CertificateCandidate &candidate, const CertificateSettings &settings,
                       DocumentCursor &cursor, QString *message) = 0;
};
