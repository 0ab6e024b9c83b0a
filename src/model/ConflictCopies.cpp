#include "model/ConflictCopies.h"

void ConflictCopies::add(ConflictCopy copy) {
    if (!copy.at.isValid())
        copy.at = QDateTime::currentDateTime();
    m_copies.push_back(std::move(copy));
    Q_EMIT changed();
}

void ConflictCopies::remove(int index) {
    if (index < 0 || index >= count())
        return;
    m_copies.erase(m_copies.begin() + index);
    Q_EMIT changed();
}

void ConflictCopies::clear() {
    if (m_copies.empty())
        return;
    m_copies.clear();
    Q_EMIT changed();
}
