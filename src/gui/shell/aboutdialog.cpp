/*
 * Builds the about window: a logo painted in code, the program title, the version with its build
 * date, a support line taken from the settings and an OK button that accepts. The widgets are
 * arranged with the logo on the left, the texts stacked on the right and the button at the bottom
 * right. Because the dialog sets WA_DeleteOnClose, Qt deletes it once it is closed, so a caller
 * must not use its pointer after that.
 */
#include "gui/shell/aboutdialog.h"

#include "core/common/buildinfo.h"

#include "core/settings/settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace stokdepo {

namespace {

// Paints a 96×96 pixmap with a transparent background, a rounded square with a diagonal gradient,
// and a bold white letter centred on the square.
QPixmap logo()
{
    QPixmap pixmap(96, 96);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from the top-left corner (0,0) to the bottom-right corner (96,96), so the
    // darker colour is at the top left and the lighter one at the bottom right.
    QLinearGradient gradient(0, 0, 96, 96);
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    gradient.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    // The square covers 4..92 on both axes, which leaves a 4-pixel transparent margin so the
    // antialiased edge is not clipped at the border of the pixmap.
    painter.drawRoundedRect(QRectF(4, 4, 88, 88), 18, 18);
    QFont font;
    font.setPixelSize(58);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(4, 4, 88, 88), Qt::AlignCenter, QStringLiteral("M"));
    return pixmap;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("Program Hakkında"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("logo"));
    image->setPixmap(logo());
    image->setAlignment(Qt::AlignTop);

    auto *title = new QLabel(QStringLiteral("Molvena - Stok / Depo"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont big = title->font();
    // The title takes the label's own font scaled by 1.6, so a 10-point default font becomes 16
    // points, and the title keeps the font family the rest of the dialog uses.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);

    // A two-argument arg() fills %1 with the version and %2 with the build date (day.month.year)
    // in one pass, so neither value can be read as a placeholder for the other.
    auto *about = new QLabel(QStringLiteral("Kamu kurumlarının taşınır mal kayıtları için stok ve ambar programı.\n"
                                            "Sürüm %1 (derleme %2)")
                                 .arg(programVersion(), programBuildDate().toString(QStringLiteral("dd.MM.yyyy"))),
                             this);
    about->setObjectName(QStringLiteral("aboutLabel"));

    // Trimming makes a setting that holds only spaces count as empty, so the fallback text is
    // shown instead of an empty link.
    const QString address = ReadSetting(QStringLiteral("Genel"), QStringLiteral("DestekAdresi"), QString()).trimmed();
    auto *contact = new QLabel(this);
    contact->setObjectName(QStringLiteral("contactLabel"));
    contact->setOpenExternalLinks(true);
    contact->setTextFormat(Qt::RichText);
    // The address is HTML-escaped before it goes into both the href and the link text, so
    // characters such as & or quotes cannot break the rich-text markup; clicking the link opens it
    // externally because of setOpenExternalLinks above.
    contact->setText(address.isEmpty() ? QStringLiteral("Destek için kurumunuzun bilgi işlem birimine başvurunuz.")
                                       : QStringLiteral("Destek ve iletişim: <a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));

    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // As the default button, OK is triggered when Enter is pressed anywhere in the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(about);
    texts->addSpacing(8);
    texts->addWidget(contact);
    texts->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(image);
    top->addSpacing(12);
    // The stretch factor of 1 gives the text column all the extra width, so the logo keeps its
    // size when the dialog is widened.
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

} // namespace stokdepo
