#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// An INI file held in memory: loaded whole, read and changed in memory, written back whole.
// The text is 8-bit and the rules are those of the Windows class library's TMemIniFile, so a
// file written by either side reads the same on the other.
class TMemIniFile
{
public:
    TMemIniFile() = default;
    explicit TMemIniFile(QByteArrayView text, const QString &fileName = QString());

    // A missing file gives an empty copy; one that exists but cannot be read throws the
    // open error.
    static TMemIniFile load(const QString &fileName);

    const QString &fileName() const { return m_fileName; }

    // Look-ups ignore ASCII letter case; of duplicate sections and of duplicate entries
    // the last one counts. A missing section or entry gives the default.
    QByteArray readString(QByteArrayView section, QByteArrayView key,
                          const QByteArray &defaultValue) const;
    int readInteger(QByteArrayView section, QByteArrayView key, int defaultValue) const;
    bool readBool(QByteArrayView section, QByteArrayView key, bool defaultValue) const;

    // Updates the last matching entry in place, spelled as `key`; otherwise appends it to
    // the section, appending the section itself after all others when there is none.
    void writeString(QByteArrayView section, QByteArrayView key, QByteArrayView value);
    void writeInteger(QByteArrayView section, QByteArrayView key, int value);
    void writeBool(QByteArrayView section, QByteArrayView key, bool value);

    // Every section as its header, its lines and one empty line, all ending in CR LF.
    QByteArray toBytes() const;

    // Replaces the file atomically; throws the create or write error.
    void updateFile() const;

    // The integer a value holds, or the default when it holds none that fits in 32 bits:
    // decimal, or hexadecimal after "$", "x", "X", "0x" or "0X".
    static int toIntegerDef(QByteArrayView value, int defaultValue);

private:
    struct Section
    {
        QByteArray name;
        QList<QByteArray> lines; // "name=value", or any other text kept as it came
    };

    void parse(QByteArrayView text);
    void addLine(QByteArrayView line);
    const Section *findSection(QByteArrayView name) const;
    Section *findSection(QByteArrayView name);

    QList<Section> m_sections;
    QString m_fileName;
};
