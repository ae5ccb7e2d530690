#include "ReportMessages.h"

#include "platform/db/Sql.h"
#include "platform/dialogs/MsgBox.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// The hourglass of a run gives way while a message is read.
template<typename Show>
void withNormalPointer(Show show)
{
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    show();
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

void showReportMessage(const QString &text)
{
    withNormalPointer([&] { MsgBox(text, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Message")); });
}

void showReportError(const QString &number, const QString &description)
{
    withNormalPointer([&] { MsgBox(Sql::runtimeErrorMessage(number, description)); });
}

void showNoRecordsForRange()
{
    withNormalPointer([] { MsgBox(QStringLiteral("No records found for the range"), MsgButtons::Ok, MsgIcon::Exclamation); });
}
