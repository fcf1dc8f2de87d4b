#pragma once

#include <QIcon>
#include <QString>

// Adds a PNG file to an icon, read as PNG outright. QIcon::addFile asks every image-format
// plugin whether it reads the file first, which loads them all: a few milliseconds of a
// start for an answer the file's name already gives. A file that does not read as PNG
// adds nothing and returns false.
bool addPngFile(QIcon &icon, const QString &fileName);
