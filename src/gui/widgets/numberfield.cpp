#include "gui/widgets/numberfield.h"

#include "gui/widgets/displayformat.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace stokdepo {

namespace {

const char *const kShownValue = "stokdepoShownValue";
const char *const kShownText = "stokdepoShownText";

// Selects the field's text once the focus has come in: after the event, so that a mouse click that
// brought the focus does not place the cursor over the selection.
class SelectOnEntry : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            auto *field = static_cast<QLineEdit *>(watched);
            QTimer::singleShot(0, field, [field] {
                if (field->hasFocus())
                    field->selectAll();
            });
        }
        return false;
    }
};

} // namespace

void makeNumberField(QLineEdit *field)
{
    field->setAlignment(Qt::AlignRight);
    field->installEventFilter(new SelectOnEntry(field));
}

void showNumber(QLineEdit *field, const QVariant &value)
{
    const QString text = value.isNull() ? QString() : formatStoredNumber(value.toDouble());
    field->setText(text);
    field->setProperty(kShownValue, value);
    field->setProperty(kShownText, text);
}

QVariant numberOf(const QLineEdit *field)
{
    if (field->property(kShownText).isValid() && field->text() == field->property(kShownText).toString())
        return field->property(kShownValue);
    if (field->text().trimmed().isEmpty())
        return QVariant();
    bool ok = false;
    const double value = parseNumber(field->text(), &ok);
    return ok ? QVariant(value) : QVariant(field->text());
}

} // namespace stokdepo
