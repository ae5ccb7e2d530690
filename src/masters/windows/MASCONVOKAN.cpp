/*
 * Sets up the convocation master window on the one-record master form, with five fields: the
 * convocation number as code, then a description and a date, each in English and in Kannada. The
 * spec's focus list names all five, so every field is both mandatory and on the navigation path.
 */
#include "MASCONVOKAN.h"

#include "core/admin/ApplyAppearance.h"

namespace {

MasterFormSpec convocationSpec()
{
    using Font = MasterField::Font;
    // The two Kannada fields get the Kannada line edit and keep their text as typed. The first
    // field, the code, is upper-cased and checked as it is left.
    return {QStringLiteral("MASCONVOKAN"),
            QStringLiteral("Convocation . . ."),
            {{QStringLiteral("Convo No."), QStringLiteral("Convocation number"), 5, Font::SansSerif, 80},
             {QStringLiteral("Descpn."), QStringLiteral("Convocation Description"), 100, Font::SansSerif, 400},
             {QStringLiteral("Descpn. (Kannada)"), QStringLiteral("Convocation Description in Kannada"), 100,
              Font::Kannada, 400},
             {QStringLiteral("Convocation Date"), QStringLiteral("Convocation Date"), 100, Font::SansSerif, 400},
             {QStringLiteral("Convocation date (Kan)"), QStringLiteral("Convocation Date in Kannada"), 100,
              Font::Kannada, 400}},
            QStringLiteral("T0,T1,T2,T3,T4"),
            QStringLiteral("fconvocode, fconvoname"),
            QStringLiteral("Invalid masconvo")};
}

} // namespace

MASCONVOKAN::MASCONVOKAN(QWidget *parent) : MasterRecordForm(convocationSpec(), RecordTable::convocation(), parent)
{
    // The order matters: afterAppearance reapplies the sans-serif font that ApplyAppearance would
    // otherwise override.
    ApplyAppearance(this);
    afterAppearance();
}
