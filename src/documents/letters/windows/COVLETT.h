#pragma once

#include "documents/letters/data/CoveringDocuments.h"
#include "documents/letters/data/Letterhead.h"
#include "documents/letters/data/DispatchRegister.h"
#include "documents/letters/data/StudentLetters.h"
#include "reports/windows/DateRangeForm.h"

// The covering-letter window: the dispatch register of the printed certificates, or one of the
// papers chosen by its options. At most one option is ticked: ticking one disables the others.
class COVLETT : public DateRangeForm
{
    Q_OBJECT

public:
    explicit COVLETT(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral("Covering Letter . . ."); }

    CoveringSelection selection() const;

public slots:
    // Called by name through DoCommand; keep these names.
    void VPSproc(const QString &operation);

private:
    void Gen_Report_Data_Ver();
    void Gen_Report_Data_Word();
    void Gen_Report_Data_Word_Checklist();
    void Gen_Report_Data_Word_Student(const Letterhead &letterhead);
    void Gen_Report_Data_Word_Student_Without_Ack(const Letterhead &letterhead);
    // The letterhead of the letters; false after saying what is missing.
    bool loadLetterhead(Letterhead &letterhead);
    // Shows a letters run's document left open, or why there is none.
    void finishLetters(const LettersResult &result);
};
