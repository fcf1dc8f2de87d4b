#pragma once

#include <QLibraryInfo>
#include <QString>

// Qt's own words (standard buttons, the colour dialog, a text field's context menu) in
// Japanese, as the rest of the interface is, whatever the locale: installs qtbase_ja.qm
// from `folder`. Returns false and changes nothing when the file is missing or unreadable;
// Qt then speaks its own English, without a message.
bool installQtTranslation(
    const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
