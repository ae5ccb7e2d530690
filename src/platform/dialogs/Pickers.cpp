/*
 * Puts Qt's file, folder, colour, font and text dialogs behind PickerService, each parented to the
 * active window. The desktop service answers unless a test has installed another, which the caller
 * keeps alive. Colour, font and text turn a cancelled dialog into an empty optional, while the
 * file and folder pickers return Qt's empty text.
 */
#include "Pickers.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace {

class DesktopPickerService final : public PickerService
{
public:
    QString openFile(const QString &caption, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
    }
    QString saveFile(const QString &caption, const QString &path, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, path, filter);
    }
    QString folder(const QString &caption, const QString &folder) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
    }
    std::optional<QColor> colour(const QColor &initial) override
    {
        const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
        // QColorDialog returns an invalid colour on cancel, and that becomes no value.
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    }
    std::optional<QFont> font(const QFont &initial) override
    {
        bool ok = false;
        // The font dialog returns a font even on cancel; only ok tells the two apart.
        const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    }
    std::optional<QString> text(const QString &prompt, const QString &title, const QString &initial) override
    {
        bool ok = false;
        // typed is empty both for a cancel and for an accepted empty text; ok separates them.
        const QString typed = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                                    initial, &ok);
        return ok ? std::optional<QString>(typed) : std::nullopt;
    }
};

PickerService *&installed()
{
    static PickerService *service = nullptr;
    return service;
}

} // namespace

PickerService *PickerService::current()
{
    static DesktopPickerService desktop;
    return installed() ? installed() : &desktop;
}

void PickerService::install(PickerService *service)
{
    installed() = service;
}
