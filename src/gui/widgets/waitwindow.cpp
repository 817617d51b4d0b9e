/*
 * Builds the wait window and its progress form. Both keep themselves painted while the GUI thread
 * is busy, by repainting and processing every event that is not user input. WaitScope creates the
 * window and shows it on construction, then closes and deletes it on destruction. Keys and Esc are
 * swallowed, so only that close ends it.
 */
#include "gui/widgets/waitwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace stokdepo {

namespace {
// A label shows "\r\n" as a line break followed by a stray carriage return; it gets the text with
// plain line breaks, and message() keeps the text as the program words it.
QString forDisplay(const QString &text)
{
    QString shown = text;
    // replace works on the local copy; the caller's text is left as it was.
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

WaitWindow::WaitWindow(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("waitWindow"));
    setWindowTitle(QStringLiteral("Lütfen bekleyin"));
    // Non-modal and shown with show(), so showNow returns at once and the work runs on.
    setModal(false);
    setStyleSheet(QStringLiteral("#waitWindow { background: #fff8dc; border: 2px solid #8b6914; }"));
    m_text = new QLabel(forDisplay(message()), this);
    m_text->setObjectName(QStringLiteral("messageLabel"));
    m_text->setAlignment(Qt::AlignCenter);
    QFont font = m_text->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    m_text->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 24, 30, 24);
    layout->addWidget(m_text);
    setMinimumWidth(380);
}

QString WaitWindow::message() { return QStringLiteral("Lütfen bekleyin\r\nBu işlem birkaç dakika sürebilir"); }

void WaitWindow::showNow()
{
    adjustSize();
    // The window is centred on the primary screen, not on the owner's screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    // Lets the window map and paint, without handling clicks or keys aimed at other windows during
    // the work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitWindow::keyPressEvent(QKeyEvent *event) { event->accept(); }

void WaitWindow::keyReleaseEvent(QKeyEvent *event) { event->accept(); }

// Left empty so that Esc does not close the window; only an explicit close() does.
void WaitWindow::reject() { }

ProgressWindow::ProgressWindow(QWidget *parent) : WaitWindow(parent)
{
    setObjectName(QStringLiteral("progressWindow"));
    // The style sheet is set again because its selector names the object, and the object name has
    // just changed.
    setStyleSheet(QStringLiteral("#progressWindow { background: #fff8dc; border: 2px solid #8b6914; }"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    // A range of 0 to 0 shows a busy bar until the first setProgress.
    m_bar->setRange(0, 0);
    m_step = new QLabel(this);
    m_step->setObjectName(QStringLiteral("stepLabel"));
    m_step->setAlignment(Qt::AlignCenter);
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->addSpacing(10);
    box->addWidget(m_bar);
    box->addWidget(m_step);
}

void ProgressWindow::setProgress(int done, int total, const QString &step)
{
    // A negative total is clamped to 0, which gives the busy bar. done is bounded too, so done 12
    // of total 10 shows 10, while the label still reads "12 / 10".
    m_bar->setRange(0, qMax(total, 0));
    m_bar->setValue(qBound(0, done, qMax(total, 0)));
    m_step->setText(step.isEmpty() ? QStringLiteral("%1 / %2").arg(done).arg(total) : step);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::function<void(int, int)> ProgressWindow::reporter()
{
    // The callback captures this, so it must not be called after the window is deleted.
    return [this](int done, int total) { setProgress(done, total); };
}

WaitScope::WaitScope(QWidget *owner, Kind kind) : m_window(kind == Kind::Progress ? new ProgressWindow(owner) : new WaitWindow(owner))
{
    m_window->showNow();
}

WaitScope::~WaitScope()
{
    m_window->close();
    delete m_window;
}

// For Kind::Wait the window is a plain WaitWindow, so the cast gives nullptr.
ProgressWindow *WaitScope::progress() { return qobject_cast<ProgressWindow *>(m_window); }

} // namespace stokdepo
