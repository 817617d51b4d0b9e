#include "gui/widgets/mnemonics.h"

#include "gui/widgets/displayformat.h"

#include <QAction>
#include <QMenuBar>

namespace stokdepo {

QString withMnemonic(const QString &caption, QString &taken)
{
    const qsizetype own = caption.indexOf(QLatin1Char('&'));
    if (own >= 0) {
        taken += foldTurkish(caption.mid(own + 1, 1));
        return caption;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QString letter = foldTurkish(caption.mid(i, 1));
        if (caption.at(i).isLetter() && !taken.contains(letter)) {
            taken += letter;
            return QString(caption).insert(i, QLatin1Char('&'));
        }
    }
    return caption;
}

void giveMenusMnemonics(QMenuBar *bar)
{
    QString taken;
    const QList<QAction *> items = bar->actions();
    for (QAction *item : items)
        if (item->text().contains(QLatin1Char('&')))
            withMnemonic(item->text(), taken);
    for (QAction *item : items)
        if (item->menu() && !item->text().contains(QLatin1Char('&')))
            item->setText(withMnemonic(item->text(), taken));
}

} // namespace stokdepo
