#pragma once

// DELAY: the pause between typing a certificate and its output, letting the program's events
// run meanwhile. One second in the program; tests set it to 0.
namespace CertificateDelay {

void setSeconds(double seconds);
double seconds();
void DELAY();

} // namespace CertificateDelay
