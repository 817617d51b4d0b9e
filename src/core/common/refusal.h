#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace stokdepo {

// Work the books refuse: a missing right, a rule of the books, required fields left empty, a voucher
// number already taken, a report that cannot run. `message` is what the user is told (empty: nothing
// is said, as for a missing right); `field` is the column whose input takes the focus (empty: none).
// The desktop program catches it in one place (guarded) and tells it as a warning; anything else that
// escapes is a fault and is shown as an error. Mistakes of the calling code are std::logic_error.
class Refusal : public std::exception {
public:
    enum class Reason { Rule, MissingRight, MissingFields, NumberTaken };

    explicit Refusal(const QString &message, const QString &field = QString(), Reason reason = Reason::Rule)
        : m_message(message), m_field(field), m_reason(reason), m_what(message.toUtf8())
    {
    }

    // A command whose right is missing does nothing and says nothing.
    static Refusal missingRight() { return Refusal(QString(), QString(), Reason::MissingRight); }

    const QString &message() const { return m_message; }
    const QString &field() const { return m_field; }
    Reason reason() const { return m_reason; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_field;
    Reason m_reason;
    QByteArray m_what;
};

} // namespace stokdepo
