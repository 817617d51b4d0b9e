#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;

namespace stokdepo {

// The wait window: a borderless window in the middle of the screen that says the program
// is busy. It swallows every key. A long command shows it without waiting, paints it at once, runs
// its work on the GUI thread and closes it (WaitScope does all three).
class WaitWindow : public QDialog {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget *parent = nullptr);

    static QString message(); // "Lütfen bekleyin\r\nBu işlem birkaç dakika sürebilir"

    // Shows the window without waiting and paints it before returning.
    void showNow();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void reject() override; // Esc does not close it either

    QLabel *m_text;
};

// The progress form of the wait window, for work that can say how far it is.
class ProgressWindow : public WaitWindow {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget *parent = nullptr);

    // `done` of `total` steps, with an optional word on the current step; repaints at once.
    void setProgress(int done, int total, const QString &step = QString());
    // A callback for core work that reports progress.
    std::function<void(int done, int total)> reporter();

private:
    QProgressBar *m_bar;
    QLabel *m_step;
};

// Shows a wait window (or its progress form) for the length of a scope; it closes even when the work
// fails.
class WaitScope {
public:
    enum class Kind { Wait, Progress };
    explicit WaitScope(QWidget *owner, Kind kind = Kind::Wait);
    ~WaitScope();
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;

    WaitWindow &window() { return *m_window; }
    // The progress form; nullptr for Kind::Wait.
    ProgressWindow *progress();

private:
    WaitWindow *m_window;
};

} // namespace stokdepo
