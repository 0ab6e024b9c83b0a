#pragma once

#include "files/DocumentFile.h"

#include <QByteArray>
#include <QString>

// "New from This Rundown": tomorrow's show laid out as tonight's. The rows, their texts and times stay;
// what belonged to tonight's airing goes: the trackers' finished states start over at "n", every row's
// on-air and off-air moments are dropped (a block's budget stays), and an air date moves to the next day.
namespace NextShow {

// Whether a tracker letter marks finished work (the green and white states: approved, printed, done).
bool isDoneTracker(QStringView letter);

// The next show's document from this one's bytes (as DocumentFile::encode writes them). False with a
// reason only when the bytes are no readable document.
bool fromDocument(const QByteArray& bytes, QByteArray* out, QString* error = nullptr);

} // namespace NextShow
