#pragma once

#include "platform/docs/ReportDesign.h"

#include <QStringList>
#include <array>
#include <optional>

// The three report designs of institution "001"'s degree certificate (CONVO1 for type "1",
// CONVO2 for "2", CONVO3 for "3") and the placement of their labels for one candidate.
namespace DataReportDesigns {

// The design of a certificate type (trimmed); nothing for any other type.
std::optional<ReportDesign> design(const QString &certType);

// An offset box read as the number it starts with (0 when it starts with none), to the nearest
// whole number with a half going to the even neighbour.
int offsetValue(const QString &text);

// The operator's offsets for the five labels, in the frame's box order text(11)..text(25).
struct Offsets
{
    struct Label
    {
        int top = 0; // twips
        int left = 0;
        int size = 0; // points
    };
    Label name, regNo, classOfPass, date, speciality;

    static Offsets fromBoxes(const QStringList &boxes);
};

struct Candidate
{
    QString fregno;
    QString fname;
    QString fclassdesc;
    QString fspecial;
    QString fexamdate;
};

// The design of the type with each label at its base plus the offset (base font sizes taken to
// whole points) and its caption for the candidate; Label6 only when the degree has a speciality,
// the speciality bare for a degree code with "PHD" in it, else in parentheses. False when a
// place or size leaves the range of whole numbers.
bool place(ReportDesign &design, const Offsets &offsets, const Candidate &candidate, const QString &degreeBox,
           const QString &convocationDate);

} // namespace DataReportDesigns
