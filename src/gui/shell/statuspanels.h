#pragma once

#include <QObject>
#include <QVector>

class QKeyEvent;
class QLabel;
class QStatusBar;
class QTimer;

namespace stokdepo {

// The eight panels of the main window's status bar, left to right: 0 "Sirket Kodu", 1 the company,
// 2 "Kullanici", 3 the user's short name, 4 Caps Lock, 5 the date (dd.MM.yyyy), 6 Num Lock, 7 the
// time (hh:mm:ss). Date, time and the lock states stay live.
//
// Qt does not report the lock keys' state; it is read off the keys themselves: a lock key press
// toggles it, and a typed letter (or a keypad key) shows which way it really is.
class StatusPanels : public QObject {
    Q_OBJECT
public:
    explicit StatusPanels(QStatusBar *bar);

    void setCompany(const QString &name);
    void setUser(const QString &shortName);
    QString text(int panel) const;

    // Every key pressed anywhere in the program passes here.
    void observeKey(const QKeyEvent &event);
    void tick();

private:
    void showLocks();

    QVector<QLabel *> m_panels;
    QTimer *m_timer;
    bool m_capsLock = false;
    bool m_numLock = false;
};

} // namespace stokdepo
