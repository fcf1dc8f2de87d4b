#pragma once

#include <QString>

// The executable's path with its extension, the part of the file name from its last ".",
// replaced by `ext`; a name without one gets `ext` appended ("zorbel" gives "zorbel.ini").
inline QString changeFileExt(const QString &path, const QString &ext)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot > slash ? path.left(dot) : path) + ext;
}
