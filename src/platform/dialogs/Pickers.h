#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

// File, folder, colour and font pickers and the input box behind one service, so tests can script the choice.
// An empty optional (or empty text) means the operator cancelled.
class PickerService
{
public:
    virtual ~PickerService() = default;
    virtual QString openFile(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString saveFile(const QString &caption, const QString &path, const QString &filter) = 0;
    virtual QString folder(const QString &caption, const QString &folder) = 0;
    virtual std::optional<QColor> colour(const QColor &initial) = 0;
    virtual std::optional<QFont> font(const QFont &initial) = 0;
    // An input box with one line of text; nothing when cancelled (Cancel or Esc).
    virtual std::optional<QString> text(const QString &prompt, const QString &title, const QString &initial) = 0;

    static PickerService *current();
    static void install(PickerService *service);
};
