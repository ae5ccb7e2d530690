/*
 * Holds the three fixed report designs for certificate types "1" to "3" and places a candidate's
 * captions on them. design gives a type's labels at their base positions, and Offsets::fromBoxes
 * turns the operator's fifteen offset boxes into whole numbers. place copies each named label,
 * moves it by its offsets and sets its caption, keeping only the labels the design has.
 */
#include "DataReportDesigns.h"

#include "certificates/printing/CertificatePieces.h"

#include <cmath>
#include <limits>

namespace DataReportDesigns {

namespace {

DesignLabel label(const char *name, int left, int top, int width, int height, const char *font, double size,
                  bool bold, Alignment alignment)
{
    DesignLabel l;
    l.name = QLatin1String(name);
    l.left = left;
    l.top = top;
    l.width = width;
    l.height = height;
    l.fontName = QLatin1String(font);
    l.fontSize = size;
    l.bold = bold;
    l.alignment = alignment;
    return l;
}

DesignLabel nameLabel(int top)
{
    // The name label is shared by all three designs; only its top differs.
    return label("Label1", 0, top, 9060, 585, "Algerian", 20.25, false, Alignment::Center);
}

DesignLabel textLabel(const char *name, int left, int top, int width, int height)
{
    return label(name, left, top, width, height, "Arial", 12, true, Alignment::Left);
}

DesignLabel specialityLabel(int top, double size)
{
    return label("Label6", 0, top, 9072, 432, "Arial", size, true, Alignment::Center);
}

int roundHalfEven(double value)
{
    // In the default rounding mode, std::nearbyint rounds halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(value));
}

// base + offset as a whole number, or nothing outside the range of one.
std::optional<int> moved(double base, int offset)
{
    // The base is rounded before the offset is added, so font sizes become whole: 20.25 with
    // offset 0 gives 20, and 18.75 gives 19.
    const double value = std::nearbyint(base) + offset;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

bool placeLabel(DesignLabel *l, const Offsets::Label &offset, const QString &caption)
{
    // All three values are computed before any is written, so a label with one out-of-range value
    // stays unchanged.
    const std::optional<int> top = moved(l->top, offset.top);
    const std::optional<int> left = moved(l->left, offset.left);
    const std::optional<int> size = moved(l->fontSize, offset.size);
    if (!top || !left || !size)
        return false;
    l->top = *top;
    l->left = *left;
    l->fontSize = *size;
    l->caption = caption;
    return true;
}

} // namespace

std::optional<ReportDesign> design(const QString &certType)
{
    ReportDesign d;
    // The type is trimmed, so " 2 " picks the type 2 design; of the three designs, only type 1
    // lacks Label6, the speciality label.
    const QString type = certType.trimmed();
    if (type == QLatin1String("1")) {
        d.name = QStringLiteral("CONVO1");
        d.labels = {nameLabel(4608), textLabel("Label2", 2160, 8928, 4752, 435),
                    textLabel("Label4", 864, 9648, 6048, 432), textLabel("Label5", 2160, 12672, 2880, 432)};
    } else if (type == QLatin1String("2")) {
        d.name = QStringLiteral("CONVO2");
        d.labels = {nameLabel(4464), specialityLabel(6624, 18.75), textLabel("Label2", 2160, 9216, 6192, 435),
                    textLabel("Label4", 1008, 9936, 6048, 432), textLabel("Label5", 2016, 12528, 2880, 432)};
    } else if (type == QLatin1String("3")) {
        d.name = QStringLiteral("CONVO3");
        d.labels = {nameLabel(4320), specialityLabel(7056, 15.75), textLabel("Label2", 2448, 9216, 6192, 435),
                    textLabel("Label4", 1152, 9792, 6048, 432), textLabel("Label5", 2016, 12384, 2880, 432)};
    } else {
        return std::nullopt;
    }
    return d;
}

int offsetValue(const QString &text)
{
    const double value = CertificatePieces::leadingDecimal(text);
    // Infinite text, or text beyond the int range, clamps to the int limit of its sign; NaN is not
    // below zero, so it becomes the int maximum. Other values round halves to even.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<int>::max())
        return value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return roundHalfEven(value);
}

Offsets Offsets::fromBoxes(const QStringList &boxes)
{
    // Box text(11 + i) for i in 0..14.
    const auto box = [&boxes](int index) { return offsetValue(boxes.value(index - 11)); };
    Offsets o;
    // Each label takes two boxes in pairs from 11 to 20 and one from 21 to 25; the name, for
    // example, uses 11, 12 and 21.
    o.name = {box(11), box(12), box(21)};
    o.regNo = {box(13), box(14), box(22)};
    o.classOfPass = {box(15), box(16), box(23)};
    o.date = {box(17), box(18), box(24)};
    o.speciality = {box(19), box(20), box(25)};
    return o;
}

bool place(ReportDesign &design, const Offsets &offsets, const Candidate &candidate, const QString &degreeBox,
           const QString &convocationDate)
{
    const bool speciality = !candidate.fspecial.trimmed().isEmpty();
    QList<DesignLabel> placed;
    const auto take = [&](const char *name, const Offsets::Label &offset, const QString &caption) {
        // A label the design lacks counts as success and is left out of the result, so type 1
        // drops the speciality caption.
        const DesignLabel *base = design.label(QLatin1String(name));
        if (!base)
            return true;
        DesignLabel l = *base;
        if (!placeLabel(&l, offset, caption))
            return false;
        placed << l;
        return true;
    };
    // Label2 shows the register number, four spaces, then the exam date.
    if (!take("Label1", offsets.name, candidate.fname)
        || !take("Label2", offsets.regNo, candidate.fregno + QStringLiteral("    ") + candidate.fexamdate)
        || !take("Label4", offsets.classOfPass, candidate.fclassdesc)
        || !take("Label5", offsets.date, convocationDate))
        return false;
    if (speciality) {
        // A degree box containing "PHD" shows the speciality bare; any other degree shows it in
        // brackets, as in "(X)".
        const QString caption = degreeBox.contains(QLatin1String("PHD"))
            ? candidate.fspecial
            : QLatin1Char('(') + candidate.fspecial + QLatin1Char(')');
        if (!take("Label6", offsets.speciality, caption))
            return false;
    }
    // The labels are replaced only when every take succeeds, in the order they were taken; a
    // failure leaves the design as it was.
    design.labels = placed;
    return true;
}

} // namespace DataReportDesigns
