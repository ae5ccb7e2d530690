/*
 * Gives a window the colours and fonts stored in the control record, then an optional background
 * picture from the shared data folder. kindOf sorts each descendant widget into a kind that
 * decides which palette roles take the screen, field, field-text or caption colour; parts of
 * compound controls are skipped. A null column falls back to a fixed colour text, and a text that
 * does not parse leaves the designed colour. Fonts take the stored family and size and are made
 * bold, except Kannada fonts, and grids take the session's own size. The picture is added at most
 * once per window, through a child object named Picture.
 */
#include "ApplyAppearance.h"

#include "core/admin/ColourText.h"
#include "core/admin/ControlStore.h"
#include "core/forms/DateBox.h"
#include "core/session/Session.h"
#include "platform/files/DataFolder.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/kannada/KannadaFonts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

enum class Kind { Skip, Frame, Option, Label, Grid, TextBox, Masked, Combo, List, Other };

// Paints the background picture at its own size from the window's top-left corner.
class BackgroundPicture final : public QObject
{
public:
    // Parented to the window, so it is destroyed with it. The name Picture lets ApplyAppearance
    // find it and not add a second one.
    BackgroundPicture(QWidget *window, const QPixmap &picture) : QObject(window), m_window(window), m_picture(picture)
    {
        setObjectName(QStringLiteral("Picture"));
        window->installEventFilter(this);
        window->update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            QPainter painter(m_window);
            painter.drawPixmap(0, 0, m_picture);
        }
        // Returning false lets the window's own paint handling run after the picture is drawn.
        return false;
    }

private:
    QWidget *m_window;
    QPixmap m_picture;
};

// Parts of compound controls and of the bars that keep their look are not controls of their own.
bool partOfOther(const QWidget *widget, const QWidget *window)
{
    // Walks the parents up to, but not including, the window. A spin box, combo box, item view,
    // status bar, progress bar or scroll area above the widget makes it a part.
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
            || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QStatusBar *>(w)
            || qobject_cast<const QProgressBar *>(w) || qobject_cast<const QAbstractScrollArea *>(w))
            return true;
    }
    return false;
}

Kind kindOf(const QWidget *widget)
{
    // Order matters: a DateBox is tested before plain line edits so it counts as Masked, and
    // status and progress bars keep their look.
    if (qobject_cast<const QStatusBar *>(widget) || qobject_cast<const QProgressBar *>(widget))
        return Kind::Skip;
    if (qobject_cast<const QLabel *>(widget))
        return Kind::Label;
    if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget))
        return Kind::Option;
    if (qobject_cast<const SpreadGrid *>(widget))
        return Kind::Grid;
    if (qobject_cast<const DateBox *>(widget))
        return Kind::Masked;
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QTextEdit *>(widget))
        return Kind::TextBox;
    if (qobject_cast<const QComboBox *>(widget))
        return Kind::Combo;
    // A list view inside another item view is not treated as a list of its own.
    if (qobject_cast<const QListView *>(widget) && !qobject_cast<const QAbstractItemView *>(widget->parentWidget()))
        return Kind::List;
    // Group boxes count as frames, but other widgets count only when their class is exactly QFrame
    // or QWidget; their subclasses fall to Other and keep their colours.
    if (qobject_cast<const QGroupBox *>(widget) || widget->metaObject() == &QFrame::staticMetaObject
        || widget->metaObject() == &QWidget::staticMetaObject)
        return Kind::Frame;
    return Kind::Other;
}

void setColour(QWidget *widget, QPalette::ColorRole role, const std::optional<QColor> &colour)
{
    if (!colour)
        return; // a text that is not a colour leaves the designed one
    QPalette palette = widget->palette();
    palette.setColor(role, *colour);
    widget->setPalette(palette);
    // The Window role needs autoFillBackground, or the colour would not be painted.
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
}

// WCAG's relative luminance of a colour.
double luminance(const QColor &colour)
{
    // Each channel, in the range 0 to 1, is gamma-expanded before the weighting.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// A caption colour that equals or nearly equals its background (contrast below 2:1) gives way to
// the palette's text colour, so white captions on a pale screen stay readable.
std::optional<QColor> readableCaption(const std::optional<QColor> &caption, const std::optional<QColor> &background)
{
    if (!caption || !background)
        return caption;
    const double a = luminance(*caption), b = luminance(*background);
    // For example, white on black gives (1 + 0.05) / (0 + 0.05) = 21, so the caption is kept;
    // white on white gives 1.05 / 1.05 = 1, so it is replaced.
    if ((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 2.0)
        return caption;
    return QGuiApplication::palette().color(QPalette::WindowText);
}

std::optional<QColor> colourOf(const std::optional<QString> &column, const char *whenNull)
{
    // A null column uses the fallback text given. ColourText may still return no colour, which
    // setColour treats as "keep the designed colour".
    return ColourText::colour(column ? *column : QString::fromLatin1(whenNull));
}

std::optional<double> sizeOf(const QString &text)
{
    bool ok = false;
    const double size = text.trimmed().toDouble(&ok);
    // " 9.5 " gives 9.5; "abc", "0" or "-2" give no size, which keeps the font's own size.
    return ok && size > 0 ? std::optional<double>(size) : std::nullopt;
}

void setFont(QWidget *widget, const QString &family, const std::optional<double> &size)
{
    QFont font = widget->font();
    // Kannada texts are glyph codes of their own font: any other font would show other letters.
    if (KannadaFonts::requiredFamilies().contains(font.family(), Qt::CaseInsensitive))
        return;
    if (size)
        font.setPointSizeF(*size);
    font.setFamily(family);
    // Every restyled control is made bold, whatever the stored font.
    font.setBold(true);
    widget->setFont(font);
}

} // namespace

void ApplyAppearance(QWidget *window)
{
    if (!window)
        return;
    Session &s = Session::current();
    std::optional<AppearanceSettings> look;
    // Colours and fonts are read only when the connection is open. Without one the window keeps
    // its designed look but may still get the picture.
    if (s.gConn.isOpen())
        look = ControlStore(s.gConn).appearance(true);

    if (look) {
        const std::optional<QColor> screen = colourOf(look->screen, "&H808000");
        const std::optional<QColor> fields = colourOf(look->fieldsEntry, "&HC0FFFF");
        const std::optional<QColor> fieldText = colourOf(look->fieldText, "&H808000");
        // Captions are checked for contrast against the screen colour.
        const std::optional<QColor> labelText = readableCaption(colourOf(look->labelText, "&HFFFFFF"), screen);
        const QString family = look->fontName ? *look->fontName : QStringLiteral("MS Sans Serif");
        const std::optional<double> size = sizeOf(look->fontSize ? *look->fontSize : QStringLiteral("8"));
        // An empty session font size gives grids 8 points. A size that does not parse gives none,
        // so the grid keeps the size from the general call.
        const std::optional<double> gridSize = s.gFontSize.trimmed().isEmpty() ? 8.0 : sizeOf(s.gFontSize);

        setColour(window, QPalette::Window, screen);
        QFont windowFont = window->font();
        windowFont.setFamily(family);
        window->setFont(windowFont);

        // All descendants are styled, not only direct children.
        const QList<QWidget *> controls = window->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            if (partOfOther(control, window))
                continue;
            const Kind kind = kindOf(control);
            switch (kind) {
            case Kind::Skip:
                continue;
            case Kind::Frame:
                setColour(control, QPalette::Window, screen);
                break;
            case Kind::Option:
            case Kind::Label:
                setColour(control, QPalette::Window, screen);
                // Check boxes and option buttons fill their background in the button colour.
                if (kind == Kind::Option)
                    setColour(control, control->backgroundRole(), screen);
                setColour(control, QPalette::WindowText, labelText);
                break;
            case Kind::Grid: {
                auto *grid = static_cast<SpreadGrid *>(control);
                if (screen) {
                    grid->setProperty("GrayAreaBackColor", *screen);
                    setColour(grid->viewport(), QPalette::Window, screen);
                }
                if (fieldText) {
                    grid->setProperty("ShadowText", *fieldText);
                    for (QHeaderView *header : {grid->horizontalHeader(), grid->verticalHeader()}) {
                        setColour(header, QPalette::ButtonText, fieldText);
                        setColour(header, QPalette::WindowText, fieldText);
                    }
                }
                break;
            }
            case Kind::TextBox:
            case Kind::Masked:
            case Kind::Combo:
            case Kind::List:
                setColour(control, QPalette::Base, fields);
                setColour(control, QPalette::Text, fieldText);
                break;
            case Kind::Other:
                break;
            }
            // Every control that reaches this point, including Other, gets the stored family and
            // size.
            setFont(control, family, size);
            if (kind == Kind::Grid)
                setFont(control, family, gridSize); // grids keep the size read at start
        }
    }

    // Without a data folder, or with a picture already in place, nothing more is done, so a second
    // call never adds a second picture.
    if (DataFolder::root().isEmpty() || window->findChild<QObject *>(QStringLiteral("Picture"), Qt::FindDirectChildrenOnly))
        return;
    // The background is only a look: while the shared folder is gone the window opens without it.
    QString missing;
    const std::optional<QString> shared = DataFolder::shared(QString(), missing);
    // The file name is matched without regard to case, and a file that fails to load is ignored.
    const QString picture = shared ? DataFolder::findNoCase(*shared, QStringLiteral("backpic.jpg")) : QString();
    QPixmap pixmap;
    if (!picture.isEmpty() && pixmap.load(picture))
        new BackgroundPicture(window, pixmap);
}
