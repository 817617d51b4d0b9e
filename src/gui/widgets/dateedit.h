#pragma once

#include <QDateEdit>

namespace stokdepo {

// The date field of every form: shows dd.MM.yyyy with a calendar in Turkish, and takes a date typed
// the Turkish way whole, "1.3.2016", "01.03.2016" or "1.3.16", not only digit by digit into its
// sections: the first digit typed after the focus comes in starts a new date. What is typed counts
// as soon as it is a date; a text that is none gives the date back when the field is left. Tab leaves
// the field (it does not walk the sections); the arrow keys still step the section under the cursor.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    void fixup(QString &input) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Makes what was typed the date (or gives the date back when it is none).
    void commitTyped();

    bool m_typing = false;
};

} // namespace stokdepo
