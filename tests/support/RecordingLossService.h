#pragma once

#include "platform/db/ConnectionLoss.h"

#include <QList>
#include <QSqlError>

// Records every lost connection the database layer reports, instead of ending anything; in
// force while the object lives.
class RecordingLossService final : public ConnectionLossService
{
public:
    RecordingLossService() { install(this); }
    ~RecordingLossService() override { install(nullptr); }
    RecordingLossService(const RecordingLossService &) = delete;
    RecordingLossService &operator=(const RecordingLossService &) = delete;

    void connectionLost(const QSqlDriver *, const QSqlError &error) override { errors << error; }
    QList<QSqlError> errors;
};
