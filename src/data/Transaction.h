#pragma once

class TDM_frm;

// One write transaction (BEGIN IMMEDIATE: the write lock is taken at once, so
// numbers drawn inside cannot be drawn by another copy of the program).
// Rolls back in its destructor unless committed. Guards nest: only the
// outermost one talks to the database; an inner guard left without commit
// makes the outer commit fail.
class Transaction
{
public:
    explicit Transaction(const TDM_frm &dm);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    TDM_frm &m_dm;
    bool m_done = false;
};
