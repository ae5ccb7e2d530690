/*
 * Shows the degree master through MasterRecordForm, using degreeSpec for the fields and
 * RecordTable::degree() for storage. It adds a check box for the seventh column, fcredit, stored
 * as "T" or "F". fieldValues appends the flag after the text fields so that it lands at index 6,
 * the position of fcredit. showValues reads it back from the same index.
 */
#include "DEGREE.h"

#include "core/admin/ApplyAppearance.h"
#include "masters/data/DegreeLookup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {

// Seven fields, the first being the code; "T0,T1,T2" and DegreeLookup::fields() are passed on to
// MasterRecordForm unchanged.
MasterFormSpec degreeSpec()
{
    using Font = MasterField::Font;
    return {QStringLiteral("DEGREE"),
            QStringLiteral("Degree . . ."),
            {{QStringLiteral("Degree"), QStringLiteral("Degree"), 5, Font::SansSerif, 80},
             {QStringLiteral("Descpn."), QStringLiteral("Degree Description"), 100, Font::SansSerif, 400},
             {QStringLiteral("Descpn. (Kannada)"), QStringLiteral("Degree Description in Kannada"), 100, Font::Kannada, 400},
             {QStringLiteral("Speciality"), QStringLiteral("Speciality"), 100, Font::SansSerif, 400},
             {QStringLiteral("Speciality (Kannada)"), QStringLiteral("Speciality in Kannada"), 100, Font::Kannada, 400},
             {QStringLiteral("NAD Course Code"), QStringLiteral("NAD Course Code"), 100, Font::AsLoaded, 200},
             {QStringLiteral("NAD Event Id"), QStringLiteral("NAD Event Id"), 100, Font::AsLoaded, 200}},
            QStringLiteral("T0,T1,T2"),
            DegreeLookup::fields(),
            QStringLiteral("Invalid Degree")};
}

} // namespace

DEGREE::DEGREE(QWidget *parent) : MasterRecordForm(degreeSpec(), RecordTable::degree(), parent)
{
    // The check box shares the text fields' parent, sits at row 6, column 2 of the field grid, and
    // follows text(6) in tab order.
    m_credit = new QCheckBox(QStringLiteral("&Credit System"), text(6)->parentWidget());
    m_credit->setObjectName(QStringLiteral("chk_0"));
    fieldGrid()->addWidget(m_credit, 6, 2);
    setTabOrder(text(6), m_credit);
    ApplyAppearance(this);
    afterAppearance();
}

QStringList DEGREE::fieldValues() const
{
    // The flag is appended after the base values, so its index follows the text fields.
    return MasterRecordForm::fieldValues() << (m_credit->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
}

void DEGREE::showValues(const QStringList &values)
{
    MasterRecordForm::showValues(values);
    // Anything other than "T", including a missing seventh value, leaves the box unticked.
    m_credit->setChecked(values.value(6) == QLatin1String("T"));
}
