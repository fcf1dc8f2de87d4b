#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <span>

// Named integers of the component stream besides the colours (platform/colortable.h):
// character sets and cursors. Writing takes the first row whose value matches; reading
// compares names without case.
struct NamedInteger
{
    const char *name;
    qint32 value;
};

std::span<const NamedInteger> charsetNames();
std::span<const NamedInteger> cursorNames();

std::optional<QString> integerToIdent(std::span<const NamedInteger> table, qint32 value);
std::optional<qint32> identToInteger(std::span<const NamedInteger> table, const QString &name);
