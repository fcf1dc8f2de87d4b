// Prints what a running program shows, as assistive tools read it over the desktop's
// accessibility bus (AT-SPI): one object a line, indented two spaces a level, its role and
// its name divided by a tab. Line breaks in a name are written \r and \n, so that every
// object keeps to one line.
//
// Usage: a11ydump APPLICATION-NAME. Exit 1 when no application of that name is there.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <cstdio>

namespace {

// Serves twice: as the interface that methods are called on, and in nameOf as the argument telling
// Properties.Get which interface owns the Name property.
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

// An object path is unique only within one bus connection, so a reference keeps the service beside
// it; a child may belong to another service than its parent.
struct ObjectRef
{
    QString service;
    QDBusObjectPath path;
};

} // namespace

Q_DECLARE_METATYPE(ObjectRef)

QDBusArgument &operator<<(QDBusArgument &argument, const ObjectRef &ref)
{
    // The fields must go out in the order operator>> reads them back: a string, then an object
    // path, inside one structure.
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ObjectRef &ref)
{
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

namespace {

// Blocks until the reply comes. An error or a timeout gives an empty list, the same as a reply
// without arguments, so callers test isEmpty() before taking first().
QList<QVariant> call(const QDBusConnection &bus, const ObjectRef &ref, const QString &interface,
                     const QString &method, const QList<QVariant> &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(ref.service, ref.path.path(), interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QList<QVariant>{};
}

QString nameOf(const QDBusConnection &bus, const ObjectRef &ref)
{
    const QList<QVariant> reply = call(bus, ref, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"), {kAccessible, QStringLiteral("Name")});
    // Get wraps the property's value in a D-Bus variant, hence the second unwrapping before
    // toString().
    return reply.isEmpty() ? QString() : reply.first().value<QDBusVariant>().variant().toString();
}

QList<ObjectRef> childrenOf(const QDBusConnection &bus, const ObjectRef &ref)
{
    const QList<QVariant> reply = call(bus, ref, kAccessible, QStringLiteral("GetChildren"));
    // The array arrives still marshalled; qdbus_cast decodes it, running operator>> above for each
    // element.
    return reply.isEmpty() ? QList<ObjectRef>{} : qdbus_cast<QList<ObjectRef>>(reply.first());
}

// Prints a parent before its children, depth first: depth 3 indents by six spaces. An object that
// fails to answer still gets its line, with "?" for the role and an empty name.
void dump(const QDBusConnection &bus, const ObjectRef &ref, int depth)
{
    const QList<QVariant> role = call(bus, ref, kAccessible, QStringLiteral("GetRoleName"));
    QString name = nameOf(bus, ref);
    name.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    std::printf("%s%s\t%s\n", QByteArray(2 * depth, ' ').constData(),
                role.isEmpty() ? "?" : role.first().toString().toUtf8().constData(),
                name.toUtf8().constData());
    for (const ObjectRef &child : childrenOf(bus, ref))
        dump(bus, child, depth + 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: a11ydump APPLICATION-NAME\n");
        return 2;
    }
    qDBusRegisterMetaType<ObjectRef>();
    qDBusRegisterMetaType<QList<ObjectRef>>();

    // Accessibility traffic has a bus of its own; the session bus is asked only for its address.
    const ObjectRef launcher{QStringLiteral("org.a11y.Bus"), QDBusObjectPath("/org/a11y/bus")};
    const QList<QVariant> address =
        call(QDBusConnection::sessionBus(), launcher, QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    if (address.isEmpty()) {
        std::fprintf(stderr, "a11ydump: no accessibility bus on the session bus\n");
        return 1;
    }
    const QDBusConnection bus = QDBusConnection::connectToBus(address.first().toString(), QStringLiteral("a11y"));
    const ObjectRef root{QStringLiteral("org.a11y.atspi.Registry"),
                         QDBusObjectPath("/org/a11y/atspi/accessible/root")};
    // The search goes on after a match, so several running applications with the same name are all
    // dumped, each from depth 0. If the connection failed, the root has no children and the result
    // is 1.
    bool found = false;
    for (const ObjectRef &application : childrenOf(bus, root)) {
        if (nameOf(bus, application) == QString::fromLocal8Bit(argv[1])) {
            dump(bus, application, 0);
            found = true;
        }
    }
    return found ? 0 : 1;
}
