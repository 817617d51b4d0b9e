#pragma once

// Helpers for GUI tests: a QApplication main that runs a test class once per engine, and a way to
// act on a modal window from inside its own event loop.

#include "support/testdatabases.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace stokdepo::testing {

// Calls `act` with the first top-level widget of type W once it is shown modally (polling the
// event loop), e.g. to fill a dialog that a command opens with exec(). Should another modal window
// be open instead when the time is up, it is hidden, so a failing test ends instead of waiting.
template <typename W>
void whenModal(std::function<void(W &)> act, int timeoutMs = 10000)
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
            qWarning("whenModal: another modal window (%s) is open; it is hidden so the test can end",
                     other->metaObject()->className());
            other->hide();
        }
    });
    timer->start();
}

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
#define STOKDEPO_GUI_ENGINE_TEST_MAIN(TestClass)                                                    \
    int main(int argc, char *argv[])                                                                \
    {                                                                                               \
        QApplication app(argc, argv);                                                               \
        QApplication::setQuitOnLastWindowClosed(false);                                             \
        int failures = 0;                                                                           \
        for (const stokdepo::Engine engine : stokdepo::testing::enginesUnderTest()) {               \
            stokdepo::testing::setCurrentEngine(engine);                                            \
            qInfo("=== %s ===", qPrintable(stokdepo::testing::engineName(engine)));                 \
            TestClass test;                                                                         \
            failures += QTest::qExec(&test, argc, argv);                                            \
        }                                                                                           \
        return failures;                                                                            \
    }
