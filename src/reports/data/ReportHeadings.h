/*
 * Column heading lines of the text registers, kept as shared string constants. A report writer
 * prints a numbered pair between two rules in its page titles, as writeStudentList and
 * writeDegreeSummary do.
 */
#pragma once

#include <QString>

// The fixed column headings of the text registers, exactly as printed (trailing blanks included).
namespace ReportHeadings {

// The words stand over the columns writeStudentList pads to 3, 10, 30, 4, 5, 8 and 10 characters,
// so a change to a width on either side must keep the two in step.
inline const QString studentList1 = QStringLiteral("Sl.  Reg.        Student                         Year  Class   Cert.      Date");
inline const QString studentList2 = QStringLiteral("No.  No.         Name                                           No.           ");
// These stand over writeDegreeSummary's columns: a 3-character serial, 50 characters of degree
// text, then eligible, printed and pending counts of 6 characters each.
inline const QString summary1 = QStringLiteral("Sl.  Degree                                                Elig. <----Cert---->");
inline const QString summary2 = QStringLiteral("No.                                                        Cand. Printed   Pend");
inline const QString convoSummary1 = QStringLiteral("Sl.  Convo.    Convocation Name                    Total Cert.");
inline const QString convoSummary2 = QStringLiteral("No.  Code                                           Printed");
inline const QString activated = QStringLiteral("Sl.No.  Reg. No.    Student Name                              Exam Date");
inline const QString cancelled1 = QStringLiteral("Sl.  Reg.        Student                Cert.    Deg.   Coll. Reason     ");
inline const QString cancelled2 = QStringLiteral("No.  No.         Name                    No.                           ");
inline const QString online1 = QStringLiteral("Sl.  Reg.        Student                    Degree                       College");
inline const QString online2 = QStringLiteral("No.  No.         Name                                    ");
inline const QString datewise1 = QStringLiteral("Sl.  Reg.        Student                 Cert.   Degree           College      ");
inline const QString datewise2 = QStringLiteral("No.  No.         Name                     No.                           ");
// The ledger pair alone begins with a blank, so every one of its labels sits one place further
// right than in the other pairs.
inline const QString ledger1 = QStringLiteral(" Sl.   Reg.        Student                        Class/    Cert.       Cert.            Remarks");
inline const QString ledger2 = QStringLiteral(" No.   No.         Name                           Grade     No.         Date");

} // namespace ReportHeadings
