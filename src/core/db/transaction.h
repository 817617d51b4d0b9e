#pragma once

namespace stokdepo {

class Connection;

// Holds a transaction for the length of a scope: rolls back unless commit() was called. When a
// transaction is already open on the connection the guard joins it and leaves the outcome to its
// owner (transactions do not nest).
class TransactionGuard {
public:
    explicit TransactionGuard(Connection &connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();
    bool ownsTransaction() const { return m_owner; }

private:
    Connection &m_connection;
    bool m_owner = false;
    bool m_done = false;
};

} // namespace stokdepo
