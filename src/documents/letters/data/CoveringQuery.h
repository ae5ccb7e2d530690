#pragma once

#include "DispatchRegister.h"

#include <QSqlDatabase>

class QSqlQuery;

// Runs the covering papers' selection on db with the given columns (aliases c convo, g college,
// d degree, f convofee when joined), ordered by college, degree and register number (or by
// certificate number), and reads the first row; false with "nothing selected" or the failure in
// outcome when there is none. Joining the applications keeps to candidates with a CONVOFEE row,
// one row per application.
enum class CoveringOrder { ByCollege, ByCertificate };
enum class CoveringJoin { None, Applications };
bool selectCovering(QSqlQuery &query, const QSqlDatabase &db, const QString &columns,
                    const CoveringSelection &selection, ReportOutcome &outcome,
                    CoveringOrder order = CoveringOrder::ByCollege, CoveringJoin join = CoveringJoin::None);
