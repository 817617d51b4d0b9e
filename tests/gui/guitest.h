#pragma once

// Helpers for GUI tests: a QApplication main that runs a test class once per engine, and a way to
// act on a modal window from inside its own event loop.

#include "core/auth/signedinuser.h"
#include "core/auth/users.h"
#include "support/testdatabases.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace stokdepo::testing {

// Calls `act` with the first top-level widget of type W once it is shown modally (polling the
// event loop), e.g. to fill a dialog that a command opens with exec(). Should another modal window
// be open instead when the time is up, it is hidden, so a failing test ends instead of waiting.
template <typename W> void whenModal(std::function<void(W &)> act, int timeoutMs = 10000)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act, timeoutMs] {
        W *found = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!found && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (found) {
            act(*found);
        } else if (QWidget *other = QApplication::activeModalWidget()) {
            qWarning("whenModal: another modal window (%s) is open; it is hidden so the test can end", other->metaObject()->className());
            other->hide();
        }
    });
    timer->start();
}

// A signed-in user record with the given rights, as a sign-in would make it.
inline tkullanici userWith(const Rights &rights, const QString &shortName = QStringLiteral("ali"))
{
    tkullanici user;
    user.KullaniciKisaAdi = shortName;
    user.YetkiEkle = rights.ekle;
    user.YetkiSil = rights.sil;
    user.YetkiDuzelt = rights.duzelt;
    user.YetkiYonet = rights.yonet;
    return user;
}

// While it lives, acts on every modal window of type W as soon as it is shown, e.g. to fill or close a
// dialog that a button opens with exec(). `count()` tells how many it met.
template <typename W> class ModalHandler {
public:
    explicit ModalHandler(std::function<void(W &)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (W *found = qobject_cast<W *>(QApplication::activeModalWidget()); found && found != m_last) {
                m_last = found;
                ++m_count;
                m_act(*found);
            }
        });
        m_timer.start();
    }
    int count() const { return m_count; }

private:
    std::function<void(W &)> m_act;
    QTimer m_timer;
    QPointer<QObject> m_last;
    int m_count = 0;
};

// Types text into the focused widget of `widget`, one key event per character, so that letters
// outside ASCII (ş, İ, ı) arrive as typed.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace stokdepo::testing

// Runs every test of `TestClass` once for each engine under test, with a QApplication.
#define STOKDEPO_GUI_ENGINE_TEST_MAIN(TestClass)                                                                                           \
    int main(int argc, char *argv[])                                                                                                       \
    {                                                                                                                                      \
        QApplication app(argc, argv);                                                                                                      \
        QApplication::setQuitOnLastWindowClosed(false);                                                                                    \
        return stokdepo::testing::runOnEveryEngine<TestClass>(argc, argv);                                                                 \
    }
