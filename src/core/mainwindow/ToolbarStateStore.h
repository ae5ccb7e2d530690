#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Each child window's command-button pattern, kept while another window is active: one row
// per window name (trimmed), added on first save, overwritten later, never removed.
class ToolbarStateStore
{
public:
    using States = QHash<QString, QList<bool>>;

    explicit ToolbarStateStore(States &states)
        : m_states(states)
    {
    }

    void save(const QString &formName, const QList<bool> &pattern) { m_states.insert(formName.trimmed(), pattern); }

    // Nothing for a name that has no row.
    std::optional<QList<bool>> load(const QString &formName) const
    {
        const auto it = m_states.constFind(formName.trimmed());
        if (it == m_states.constEnd())
            return std::nullopt;
        return *it;
    }

    // The main window's first activation starts the store afresh.
    void reset() { m_states.clear(); }

private:
    States &m_states;
};
