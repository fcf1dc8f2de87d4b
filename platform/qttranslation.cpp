#include "platform/qttranslation.h"

#include <QCoreApplication>
#include <QTranslator>

bool installQtTranslation(const QString &folder)
{
    // The catalogue is mapped, not read through: loading it costs next to nothing at start.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ja"), folder)
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}
