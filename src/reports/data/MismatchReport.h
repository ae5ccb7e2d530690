#pragma once

#include "core/reports/ReportOutcome.h"

// The codes candidates of any convocation carry that their masters lack: a section each for
// degree, college and class codes (left out when empty), each on pages numbered from 1. An
// empty report is still a written report.
ReportOutcome writeMismatchReport(const ReportTarget &target);
