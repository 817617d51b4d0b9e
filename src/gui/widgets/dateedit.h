#pragma once

#include <QDateEdit>

namespace stokdepo {

// The date field of every form: shows dd.MM.yyyy with a calendar in Turkish, and takes a date typed
// the Turkish way whole, "1.3.2016", "01.03.2016" or "1.3.16", not only digit by digit into its
// sections: the first digit typed after the focus comes in starts a new date. What is typed counts
// as soon as it is a date; a text that is none gives the date back when the field is left. Tab leaves
// the field (it does not walk the sections); the arrow keys still step the section under the cursor.
// A field whose date may stay empty (an inspection date, a supporting document's date) allows
// emptiness: it starts empty, and emptying its text and leaving it makes it empty again; such a
// field is read and set with `dateOrEmpty` / `setDateOrEmpty` (an invalid QDate meaning empty).
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    void setEmptyAllowed(bool allowed);
    bool isEmptyAllowed() const { return m_emptyAllowed; }
    // The date shown, or what is being typed when that is a date; invalid when the field is empty.
    QDate dateOrEmpty() const;
    // Shows `date`; an invalid one empties a field that allows it (and is ignored by one that does not).
    void setDateOrEmpty(const QDate &date);
    // Whether the field holds a date that can be taken: a text being typed that is no date (and, where
    // emptiness is allowed, not empty) cannot.
    bool isReadable() const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    QString textFromDateTime(const QDateTime &dateTime) const override;
    void fixup(QString &input) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Makes what was typed the date (or gives the date back when it is none).
    void commitTyped();
    bool isEmptyText(const QString &text) const;

    bool m_typing = false;
    bool m_emptyAllowed = false;
};

} // namespace stokdepo
