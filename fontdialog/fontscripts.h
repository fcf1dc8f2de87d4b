#pragma once

#include <QList>
#include <QString>

// Character sets the face offers, in the order its script list shows them; never empty.
// A face that is not installed offers those of the face that stands in for it.
QList<int> faceCharsets(const QString &face);

// The script list's name for a character set, and the sample text shown for it.
QString scriptLabel(int charset);
QString scriptSample(int charset);
