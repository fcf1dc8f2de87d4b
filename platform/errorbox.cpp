/*
 * Messages and exceptions both end in showErrorBox, which completes the text and passes it to the
 * installed handler or, without one, to a modal dialog.
 */
#include "platform/errorbox.h"

#include "platform/exception.h"

#include <QApplication>
#include <QMessageBox>

namespace {
std::function<void(const QString &)> &handler()
{
    static std::function<void(const QString &)> h;
    return h;
}
} // namespace

QString errorBoxText(const QString &message)
{
    // "不明なエラー" gains a ".", while "Failed!" stays as it is because "!" sorts below ".".
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void setErrorBoxHandler(std::function<void(const QString &)> h)
{
    handler() = std::move(h);
}

void showErrorBox(const QString &message)
{
    const QString text = errorBoxText(message);
    if (handler()) {
        handler()(text);
        return;
    }
    QMessageBox dialog(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    dialog.exec();
}

void showException(std::exception_ptr error)
{
    // Rethrowing recovers the type, so the pointer must not be null. Exception comes before its
    // base class so that its QString is shown as it is, not decoded from what().
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        showErrorBox(e.message());
    } catch (const std::exception &e) {
        showErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("不明なエラー"));
    }
}
