/*
 * Holds a window's conflict copies in memory and, once keepIn names a file, mirrors every change
 * to it as JSON. add, remove and clear change the list, write it, then emit changed. keepIn
 * appends copies already on disk after those held here, skipping equal ones. The file is an
 * indented array of objects, its times stored in UTC; an empty list removes the file instead.
 */
#include "model/ConflictCopies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {
QString kindName(ConflictCopy::Kind kind) {
    return kind == ConflictCopy::Kind::TakenOver ? QStringLiteral("takenOver") : QStringLiteral("conflict");
}

QJsonArray arrayOf(const QStringList& texts) {
    return QJsonArray::fromStringList(texts);
}

QStringList textsOf(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        out.append(v.toString());
    return out;
}
} // namespace

void ConflictCopies::add(ConflictCopy copy) {
    // A copy without a valid time is stamped now, so every kept copy carries one.
    if (!copy.at.isValid())
        copy.at = QDateTime::currentDateTime();
    m_copies.push_back(std::move(copy));
    write();
    Q_EMIT changed();
}

void ConflictCopies::remove(int index) {
    // An index outside 0..count()-1 is ignored: nothing is written and no signal goes out.
    if (index < 0 || index >= count())
        return;
    m_copies.erase(m_copies.begin() + index);
    write();
    Q_EMIT changed();
}

void ConflictCopies::clear() {
    // Clearing an empty list writes nothing and emits no signal.
    if (m_copies.empty())
        return;
    m_copies.clear();
    write();
    Q_EMIT changed();
}

QString ConflictCopies::fileFor(const QString& key) {
    // Hashing turns any key, slashes included, into one 40-digit hex file name.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/conflicts/") + hash +
           QStringLiteral(".json");
}

void ConflictCopies::keepIn(const QString& path) {
    m_file = path;
    if (path.isEmpty())
        return;
    QFile file(path);
    std::vector<ConflictCopy> kept;
    if (file.open(QIODevice::ReadOnly))
        kept = fromJson(file.readAll());
    file.close();
    // A missing, unreadable or non-list file gives nothing: copies already held start the file,
    // and no signal goes out since the list is unchanged.
    if (kept.empty()) {
        if (!m_copies.empty())
            write();
        return;
    }
    // A copy equal in every field to one held here is skipped, so reading the same file again does
    // not double it.
    for (ConflictCopy& c : kept)
        if (std::find(m_copies.begin(), m_copies.end(), c) == m_copies.end())
            m_copies.push_back(std::move(c));
    write();
    Q_EMIT changed();
}

void ConflictCopies::write() const {
    if (m_file.isEmpty())
        return;
    // No copies means no file: it is removed rather than written as an empty list.
    if (m_copies.empty()) {
        QFile::remove(m_file);
        return;
    }
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    // Replaced whole or not at all: a crash while writing must not lose the copies written before.
    QSaveFile out(m_file);
    // When opening or writing fails, commit is never reached and QSaveFile drops its temporary
    // file, leaving the previous file untouched.
    if (out.open(QIODevice::WriteOnly) && out.write(toJson(m_copies)) >= 0)
        out.commit();
}

QByteArray ConflictCopies::toJson(const std::vector<ConflictCopy>& copies) {
    QJsonArray list;
    for (const ConflictCopy& c : copies) {
        QJsonObject o;
        o.insert(QStringLiteral("kind"), kindName(c.kind));
        o.insert(QStringLiteral("rowId"), c.rowId);
        o.insert(QStringLiteral("rowLabel"), c.rowLabel);
        o.insert(QStringLiteral("column"), c.column);
        o.insert(QStringLiteral("mine"), arrayOf(c.mine));
        o.insert(QStringLiteral("theirs"), arrayOf(c.theirs));
        o.insert(QStringLiteral("who"), c.who);
        // Stored as UTC with milliseconds so the instant survives a change of time zone; fromJson
        // turns it back into local time.
        o.insert(QStringLiteral("at"), c.at.toUTC().toString(Qt::ISODateWithMs));
        list.append(o);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

std::vector<ConflictCopy> ConflictCopies::fromJson(const QByteArray& json) {
    std::vector<ConflictCopy> out;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        // Entries that are not objects, or are empty objects, are skipped.
        if (o.isEmpty())
            continue;
        ConflictCopy c;
        // Any kind other than "takenOver", a missing one included, reads back as Conflict.
        c.kind = o.value(QStringLiteral("kind")).toString() == kindName(ConflictCopy::Kind::TakenOver)
                     ? ConflictCopy::Kind::TakenOver
                     : ConflictCopy::Kind::Conflict;
        c.rowId = o.value(QStringLiteral("rowId")).toInteger();
        c.rowLabel = o.value(QStringLiteral("rowLabel")).toString();
        c.column = o.value(QStringLiteral("column")).toInt();
        c.mine = textsOf(o.value(QStringLiteral("mine")));
        c.theirs = textsOf(o.value(QStringLiteral("theirs")));
        c.who = o.value(QStringLiteral("who")).toString();
        c.at = QDateTime::fromString(o.value(QStringLiteral("at")).toString(), Qt::ISODateWithMs).toLocalTime();
        out.push_back(std::move(c));
    }
    return out;
}
