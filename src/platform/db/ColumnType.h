#pragma once

#include <QString>
#include <optional>

// A declared column type as the schema writes it: VARCHAR(n), DATETIME or DECIMAL(p,s).
// Each database dialect turns it into its own type text.
struct ColumnType
{
    enum class Kind { Text, DateTime, Decimal };
    Kind kind = Kind::Text;
    int length = 0;    // Text: the width in characters
    int precision = 0; // Decimal
    int scale = 0;     // Decimal

    friend bool operator==(const ColumnType &, const ColumnType &) = default;

    // Parses "VARCHAR(10)", "DATETIME", "DECIMAL(12,2)" (any case; NUMERIC and TIMESTAMP also accepted).
    static std::optional<ColumnType> parse(const QString &text);
};

// One column definition: the name, one blank, the declared type ("FREGNO VARCHAR(10)").
struct ColumnDefinition
{
    QString name; // as written, upper case in the schema
    QString typeText;
    std::optional<ColumnType> type;

    // The name runs from the first character to the first blank found from the second
    // character on, so a leading blank is ignored; the rest is the type.
    static ColumnDefinition parse(const QString &definition);
};

// True when text is a plain SQL identifier (letters, digits, underscore; not starting with a digit).
bool isPlainIdentifier(const QString &text);
