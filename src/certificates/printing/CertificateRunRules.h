#pragma once

#include <QString>

// How a layout's run differs from the standard certificate's. A layout declares them
// (CertificateLayout::runRules); the defaults are the standard run.
struct CertificateRunRules
{
    // Top margin in inches, by whether the page carries a heading line; convocation "027" has
    // stationery of its own.
    struct TopMargins
    {
        double heading = 3.2;
        double plain = 3.3;
        double convocation027Heading = 3.2;
        double convocation027Plain = 3.3;

        double inches(bool headingLine, const QString &convoCode) const;
    };

    // Start above the Ending Certificate No. box refuses the run before anything; the run ends
    // silently once that box (read again for every candidate) is below the serial.
    bool serialRange = false;
    // Skip a candidate whose English and Kannada names differ in word count.
    bool nameCheck = true;
    // A class described "????" (made by an import) ends the run.
    bool classCheck = false;
    // No photo: ask whether to print without one; otherwise the candidate is skipped unasked.
    bool askWithoutPhoto = true;
    // After printing ask whether the sheet came out; otherwise every printed sheet is recorded.
    bool confirmPrint = true;
    // Pause once more after the output of each certificate.
    bool secondDelay = false;
    // The Color box must be a colour number (blank: the certificate colour); the run refuses
    // before its first certificate otherwise.
    bool colourBox = false;
    // Depository PDF files: a candidate whose file exists is skipped, every printed certificate
    // gets its file (CertificateLayout::exportPdf), and the window's PDF mode rebuilds the files
    // of numbered candidates without printing or writing anything.
    bool depositoryPdf = false;
    // The From College box alone names the college (To College is not read).
    bool oneCollege = false;
    // The "Printed" date box is read and written as fdate; otherwise fdate is the day of printing.
    bool certificateDate = true;
    // The print date, print time and operator are written back with the number.
    bool printDetails = true;
    // The Name Top box takes inches off both side margins.
    bool nameTopMovesSides = true;
    // Name Top counts by the number its text starts with ("0.2cm" is 0.2); otherwise a text that
    // is not a number as a whole counts as 0.
    bool nameTopLeadingNumber = false;
    TopMargins top;
};
