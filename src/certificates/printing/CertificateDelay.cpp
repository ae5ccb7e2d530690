#include "CertificateDelay.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace CertificateDelay {

namespace {
double length = 1.0;
}

void setSeconds(double seconds)
{
    length = seconds;
}

double seconds()
{
    return length;
}

void DELAY()
{
    // A monotonic clock: a pause across midnight still ends after its length.
    QElapsedTimer timer;
    timer.start();
    const qint64 wait = qint64(length * 1000);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (timer.elapsed() < wait);
}

} // namespace CertificateDelay
