#pragma once

class SharedSession;

// The program's own schema on the server: which version a database is at, and the migrations that
// bring an empty or older one up to date, each in its own transaction.
class SharedSchema {
public:
    // The schema this program writes; a database at a later one is refused rather than misread.
    static constexpr int kVersion = 7;

    explicit SharedSchema(SharedSession& session) : m_s(session) {}

    // 0 on an empty database, -1 when it cannot be read.
    int version();
    // Applies the migrations after the current version up to `target`.
    bool migrate(int target = kVersion);

private:
    SharedSession& m_s;
};
