/*
 * Lays out the two-row code-range grid used by the code-range register windows, and reads it back.
 * A subclass calls buildRanges in its constructor and adds its options from row 2 on.
 * activateSelection then sets the Enter/Down order and clears status panel 1.
 */
#include "CodeRangeForm.h"

#include "reports/data/RegisterStore.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CodeRangeForm::CodeRangeForm(QWidget *parent)
    : ReportForm(parent)
{
    setMoveLetters(QStringLiteral("TMO"));
}

QGridLayout *CodeRangeForm::buildRanges()
{
    auto *frame = new QWidget(this);
    auto *grid = new QGridLayout(frame);
    // Created in the order of the Tab key: text(0), text(3), text(1), text(2).
    const struct
    {
        const char *label;
        int first;
        int second;
        const char *firstTip;
        const char *secondTip;
        int maxLength;
    } rows[] = {{"Degree", 0, 3, "Degree", "Degree", 5}, {"College", 1, 2, "From College", "To College", 4}};
    int row = 0;
    for (const auto &r : rows) {
        grid->addWidget(new QLabel(QLatin1String(r.label), frame), row, 0);
        grid->addWidget(addCodeBox(r.first, QLatin1String(r.firstTip), r.maxLength, frame), row, 1);
        grid->addWidget(new QLabel(QStringLiteral("-"), frame), row, 2);
        grid->addWidget(addCodeBox(r.second, QLatin1String(r.secondTip), r.maxLength, frame), row, 3);
        ++row;
    }
    addFrame(frame);
    for (const auto &[first, second] : {std::pair{0, 3}, std::pair{1, 2}}) {
        setLeaveRule(first, [this, first, second] {
            // The degree row widens to the same four-character bounds as the college row, although
            // its boxes take five characters.
            widenOrCopy(first, second, isAllZeroCode(text(first)->text()), QStringLiteral("0000"), QStringLiteral("ZZZZ"));
            return true;
        });
    }
    resize(376, 198);
    return grid;
}

void CodeRangeForm::activateSelection()
{
    setFocusLists(QStringLiteral("T0,T3,T1,T2"), QStringLiteral("T0,T3,T1,T2"));
    setStatusPanel(1, QString());
}

CodeRanges CodeRangeForm::ranges() const
{
    // Returned in the order 0, 3, 1, 2, which is From Degree, To Degree, From College, To College,
    // so it follows the grid rather than the index numbers.
    return {text(0)->text(), text(3)->text(), text(1)->text(), text(2)->text()};
}
