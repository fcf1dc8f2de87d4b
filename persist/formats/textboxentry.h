#pragma once

#include "persist/formats/textboxproperties.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The text box's entry in the binary component stream, as the text state file holds it.

// The whole stream: signature, the entry "TTntMemo" "mem_Text" with every stored property,
// and the empty child list. Throws "行が長すぎます" when a line is longer than kMaxLineLength
// (platform/textlines.h).
QByteArray writeTextBoxEntry(const TextBoxProperties &state);

// Reads a stream into `state`, applying each property as it comes, so that on a failure
// what was read before it stays applied. Component references are collected in `pending`,
// to be resolved only once the whole entry has been read. Throws the stream's errors; a
// failure inside a property names the property's path.
void readTextBoxEntry(QByteArrayView bytes, TextBoxProperties &state,
                      QList<PendingReference> &pending);
