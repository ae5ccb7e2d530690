/*
 * Dialog that edits the appearance columns of the CONTROL row: font name and size, plus five
 * colour texts. The widgets are built in code: m_text holds the seven fields, m_labels the
 * captions and colour samples, and m_cmd the picker buttons. Disp_rec() loads the stored values,
 * remembers them in m_loaded, and fills the fields and samples. OK checks the fields and saves
 * through ControlStore. That save refuses to write when the row has changed since m_loaded, and a
 * successful save reloads so that m_loaded and the session colours follow the stored values.
 * Default stores the defaults in the same way but leaves the dialog open.
 */
#include "SETTINGS.h"

#include "core/admin/ColourText.h"
#include "core/admin/ControlStore.h"
#include "core/session/Session.h"
#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"
#include "platform/dialogs/Pickers.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Maximum lengths by m_text index: font name 30, font size 3, then the five colour texts 20 each.
const int kEntryLimits[] = {30, 3, 20, 20, 20, 20, 20};
// Indexed like m_labels: 0 to 4 and 10 are captions, and 5 to 9 are the colour samples, which get
// no caption.
const char *const kCaptions[] = {"Size", "Field Color", "Fields (Default)", "Fields (Online)", "Screen", "", "", "",
                                 "", "", "Label Color"};

QString orDefault(const std::optional<QString> &value, const char *whenNull)
{
    // A null column is shown as the given fallback, while an empty but non-null value stays empty.
    return value ? *value : QString::fromLatin1(whenNull);
}

} // namespace

SETTINGS::SETTINGS(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("SETTINGS"));
    setWindowTitle(QStringLiteral("Project Settings . . ."));
    for (int i = 0; i < 7; ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("text_%1").arg(i));
        edit->setMaxLength(kEntryLimits[i]);
        m_text << edit;
    }
    for (int i = 0; i <= 10; ++i) {
        // Labels 5 to 9 are boxes filled with a colour instead of captions; showSample(field)
        // paints label field + 3.
        const bool sample = i >= 5 && i <= 9;
        auto *label = new QLabel(sample ? QStringLiteral("      ") : QLatin1String(kCaptions[i]), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        if (sample) {
            label->setAutoFillBackground(true);
            label->setFrameShape(QFrame::Box);
            label->setMinimumWidth(40);
        }
        m_labels << label;
    }
    for (int i = 0; i < 6; ++i) {
        auto *button = new QPushButton(QStringLiteral("...."), this);
        button->setObjectName(QStringLiteral("cmd_%1").arg(i));
        button->setFixedWidth(40);
        connect(button, &QPushButton::clicked, this, [this, i] { cmd_Click(i); });
        m_cmd << button;
    }

    // Each row: caption, field, sample, picker.
    auto addRow = [this](QGridLayout *grid, int row, int caption, QList<int> fields, int sample, int picker) {
        grid->addWidget(m_labels.at(caption), row, 0);
        auto *fieldBox = new QHBoxLayout;
        // The size field (1) gets no stretch and a fixed width, so the font name takes the rest of
        // the row.
        for (int f : fields)
            fieldBox->addWidget(m_text.at(f), f == 1 ? 0 : 1);
        grid->addLayout(fieldBox, row, 1);
        if (sample >= 0)
            grid->addWidget(m_labels.at(sample), row, 2);
        grid->addWidget(m_cmd.at(picker), row, 3);
    };
    m_text.at(1)->setFixedWidth(40);
    auto *fontPage = new QWidget;
    auto *fontGrid = new QGridLayout(fontPage);
    // Font tab: name and size with picker 0, field colour (field 2, sample 5, picker 1) and label
    // colour (field 6, sample 9, picker 5).
    addRow(fontGrid, 0, 0, {0, 1}, -1, 0);
    addRow(fontGrid, 1, 1, {2}, 5, 1);
    addRow(fontGrid, 2, 10, {6}, 9, 5);
    fontGrid->setRowStretch(3, 1);
    auto *colourPage = new QWidget;
    auto *colourGrid = new QGridLayout(colourPage);
    // Colour tab: fields 3, 4 and 5 with samples 6, 7 and 8 and pickers 2, 3 and 4, so picker i
    // always edits field i + 1.
    addRow(colourGrid, 0, 2, {3}, 6, 2);
    addRow(colourGrid, 1, 3, {4}, 7, 3);
    addRow(colourGrid, 2, 4, {5}, 8, 4);
    colourGrid->setRowStretch(3, 1);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(fontPage, QStringLiteral("&Font"));
    m_tabs->addTab(colourPage, QStringLiteral("&Back Color"));

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdcancel"));
    auto *defaults = new QPushButton(QStringLiteral("&Default"), this);
    defaults->setObjectName(QStringLiteral("cmddef"));
    connect(ok, &QPushButton::clicked, this, &SETTINGS::CmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &SETTINGS::CmdCancel_Click);
    connect(defaults, &QPushButton::clicked, this, &SETTINGS::cmddef_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(defaults);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    resize(460, 220);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres the dialog on the primary screen, e.g. 1920x1080 with 460x220 puts it at (730,
        // 430).
        move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
    }
    Disp_rec();
}

void SETTINGS::showSample(int field)
{
    // Maps field 2..6 to sample label 5..9; value() gives nullptr for an index outside the list.
    QLabel *sample = m_labels.value(field + 3);
    const std::optional<QColor> c = ColourText::colour(m_text.at(field)->text());
    if (!sample || !c)
        return; // a text that names no colour leaves the sample as it was
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Window, *c);
    sample->setPalette(palette);
}

void SETTINGS::Disp_rec()
{
    // false: a missing row is not created here, and an empty result leaves the fields as they
    // were.
    const std::optional<AppearanceSettings> look = ControlStore(m_session.gConn).appearance(false);
    // Kept even when empty, so a later save can detect a row that changed since this read.
    m_loaded = look;
    if (!look)
        return;
    m_text.at(0)->setText(orDefault(look->fontName, "Tahoma"));
    m_text.at(1)->setText(orDefault(look->fontSize, "8"));
    m_text.at(2)->setText(orDefault(look->fieldText, "&H80000008"));
    m_text.at(3)->setText(orDefault(look->fieldsDefault, "&HFFFFFF"));
    m_text.at(4)->setText(orDefault(look->fieldsEntry, "&HC0FFFF"));
    m_text.at(5)->setText(orDefault(look->screen, "&H808000"));
    m_text.at(6)->setText(orDefault(look->labelText, "&HFFFFFF"));
    for (int field = 2; field <= 6; ++field)
        showSample(field);
    // The session takes the default and entry colours as shown, fallbacks included, so other
    // windows use the same colours.
    m_session.gColFieldDefault = m_text.at(3)->text();
    m_session.gColFieldEntry = m_text.at(4)->text();
}

void SETTINGS::cmd_Click(int index)
{
    PickerService *pickers = PickerService::current();
    if (index == 0) {
        // The font picker starts from the current name, and from the size when it reads as a
        // positive number.
        QFont initial(m_text.at(0)->text());
        bool ok = false;
        const double size = m_text.at(1)->text().toDouble(&ok);
        if (ok && size > 0)
            initial.setPointSizeF(size);
        const std::optional<QFont> chosen = pickers->font(initial);
        if (!chosen)
            return; // cancelled: the fields keep their text
        if (!chosen->family().trimmed().isEmpty())
            m_text.at(0)->setText(chosen->family().trimmed());
        // 'g' with 4 digits writes a whole size such as 8.0 as "8".
        m_text.at(1)->setText(QString::number(chosen->pointSizeF(), 'g', 4));
        return;
    }
    if (index < 1 || index > 5)
        return;
    QLineEdit *field = m_text.at(index + 1);
    // An unreadable colour text starts the picker at black.
    const std::optional<QColor> chosen = pickers->colour(ColourText::colour(field->text()).value_or(Qt::black));
    if (!chosen)
        return;
    field->setText(ColourText::decimalText(*chosen));
    showSample(index + 1);
}

int SETTINGS::invalidField(QString *message) const
{
    // Fields are checked in tab order, and the first bad one is returned so CmdOk_Click can show
    // its tab and focus it.
    if (m_text.at(0)->text().trimmed().isEmpty()) {
        *message = QStringLiteral("Enter the font name");
        return 0;
    }
    bool ok = false;
    const int size = m_text.at(1)->text().trimmed().toInt(&ok);
    // Only whole sizes from 1 to 99 pass: "12" is accepted, while "0", "100" and "abc" are
    // refused.
    if (!ok || size < 1 || size > 99) {
        *message = QStringLiteral("Font size should be a number from 1 to 99");
        return 1;
    }
    const char *names[] = {"", "", "Field Color", "Fields (Default)", "Fields (Online)", "Screen", "Label Color"};
    for (int field = 2; field <= 6; ++field) {
        if (!ColourText::colour(m_text.at(field)->text())) {
            *message = QLatin1String(names[field]) + QStringLiteral(" is not a valid colour");
            return field;
        }
    }
    // -1 means every field is valid.
    return -1;
}

void SETTINGS::CmdOk_Click()
{
    QString message;
    if (const int field = invalidField(&message); field >= 0) {
        // Fields 0, 1, 2 and 6 sit on the Font tab and fields 3, 4 and 5 on the colour tab, so the
        // tab holding the bad field is shown first.
        m_tabs->setCurrentIndex(field <= 2 || field == 6 ? 0 : 1);
        MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        m_text.at(field)->setFocus(Qt::OtherFocusReason);
        return;
    }
    AppearanceSettings settings;
    settings.fontName = m_text.at(0)->text();
    settings.fontSize = m_text.at(1)->text();
    settings.fieldText = m_text.at(2)->text();
    settings.fieldsDefault = m_text.at(3)->text();
    settings.fieldsEntry = m_text.at(4)->text();
    settings.screen = m_text.at(5)->text();
    settings.labelText = m_text.at(6)->text();
    QSqlError error;
    // m_loaded lets ControlStore refuse the save when someone else changed the row after it was
    // read, and then nothing is stored.
    if (!ControlStore(m_session.gConn).saveAppearance(settings, m_loaded, &error)) {
        MsgBox(Sql::errorMessage(error), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        return;
    }
    // Reloading refreshes m_loaded and the session colours from what was just stored.
    Disp_rec();
    accept();
}

void SETTINGS::cmddef_Click()
{
    QSqlError error;
    // The defaults pass the same changed-elsewhere check as OK; on success they are shown and the
    // dialog stays open.
    if (!ControlStore(m_session.gConn).saveAppearance(ControlStore::defaultSettings(), m_loaded, &error)) {
        MsgBox(Sql::errorMessage(error), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Message"));
        return;
    }
    Disp_rec();
}

void SETTINGS::CmdCancel_Click()
{
    reject();
}
