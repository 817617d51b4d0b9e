#include "core/db/transaction.h"

#include "core/db/connection.h"

namespace stokdepo {

TransactionGuard::TransactionGuard(Connection &connection) : m_connection(connection)
{
    m_owner = !connection.inTransaction();
    if (m_owner)
        connection.begin();
}

TransactionGuard::~TransactionGuard()
{
    if (m_owner && !m_done) {
        try {
            m_connection.rollback();
        } catch (...) {
            // The rollback of a failed transaction must not hide the error that caused it.
        }
    }
}

void TransactionGuard::commit()
{
    m_done = true;
    if (m_owner)
        m_connection.commit();
}

} // namespace stokdepo
