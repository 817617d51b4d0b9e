/*
 * Creates the eight status-bar labels and keeps the live ones current. A one-second timer rewrites
 * the date and time, and each key press passed to observeKey updates the guessed Caps Lock and Num
 * Lock states. Both paths end in showLocks, which writes panels 4 and 6.
 */
#include "gui/shell/statuspanels.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace stokdepo {

StatusPanels::StatusPanels(QStatusBar *bar) : QObject(bar), m_timer(new QTimer(this))
{
    // Minimum widths in panel order. Panel 1, the company, also gets stretch 1 and left alignment,
    // so it takes the spare width while the others stay centred.
    const int widths[] = {80, 260, 70, 120, 60, 90, 50, 80};
    for (int i = 0; i < 8; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(widths[i]);
        panel->setAlignment(i == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        panel->setContentsMargins(4, 0, 4, 0);
        bar->addWidget(panel, i == 1 ? 1 : 0);
        m_panels << panel;
    }
    m_panels[0]->setText(QStringLiteral("Sirket Kodu"));
    m_panels[2]->setText(QStringLiteral("Kullanici"));
    connect(m_timer, &QTimer::timeout, this, &StatusPanels::tick);
    m_timer->start(1000);
    // Filled at once, so the date and time are not blank for the first second.
    tick();
}

void StatusPanels::setCompany(const QString &name) { m_panels[1]->setText(name); }

void StatusPanels::setUser(const QString &shortName) { m_panels[3]->setText(shortName); }

// An out-of-range index gives an empty string.
QString StatusPanels::text(int panel) const { return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->text() : QString(); }

void StatusPanels::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[5]->setText(now.toString(QStringLiteral("dd.MM.yyyy")));
    m_panels[7]->setText(now.toString(QStringLiteral("hh:mm:ss")));
    showLocks();
}

void StatusPanels::showLocks()
{
    m_panels[4]->setText(m_capsLock ? QStringLiteral("CAPS") : QString());
    m_panels[6]->setText(m_numLock ? QStringLiteral("NUM") : QString());
}

void StatusPanels::observeKey(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress)
        return;
    // Auto-repeats are skipped, so holding a lock key down toggles its state only once.
    if (event.key() == Qt::Key_CapsLock && !event.isAutoRepeat())
        m_capsLock = !m_capsLock;
    else if (event.key() == Qt::Key_NumLock && !event.isAutoRepeat())
        m_numLock = !m_numLock;
    const QString text = event.text();
    // A letter with distinct cases shows the real Caps state: upper case without Shift, or lower
    // case with Shift, means on. 'A' without Shift gives on and 'A' with Shift gives off;
    // characters without case forms are skipped.
    if (text.size() == 1 && text.at(0).isLetter() && text.at(0).toUpper() != text.at(0).toLower()) {
        const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
        m_capsLock = text.at(0).isUpper() != shift;
    }
    // A keypad digit means Num Lock is on; a keypad navigation key means it is off.
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9)
            m_numLock = true;
        else if (event.key() == Qt::Key_Home || event.key() == Qt::Key_End || event.key() == Qt::Key_Left || event.key() == Qt::Key_Right ||
                 event.key() == Qt::Key_Up || event.key() == Qt::Key_Down || event.key() == Qt::Key_PageUp ||
                 event.key() == Qt::Key_PageDown || event.key() == Qt::Key_Insert)
            m_numLock = false;
    }
    showLocks();
}

} // namespace stokdepo
