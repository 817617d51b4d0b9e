#include "gui/widgets/gridexport.h"

#include "reports/turkishformat.h"

#include "gui/widgets/datagrid.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/guarded.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFontMetrics>

#include <xlsxwriter.h>

#include <stdexcept>

namespace stokdepo {

namespace {

// The workbook, closed (and so written) exactly once.
class Workbook {
public:
    explicit Workbook(const QString &path) : m_path(path.toUtf8())
    {
        m_book = workbook_new(m_path.constData());
        if (!m_book)
            throw std::runtime_error(QStringLiteral("Dosya oluşturulamadı: %1").arg(path).toStdString());
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    lxw_workbook *get() { return m_book; }
    void close(const QString &path)
    {
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        if (result != LXW_NO_ERROR)
            throw std::runtime_error(QStringLiteral("Dosya yazılamadı: %1 (%2)")
                                         .arg(path, QString::fromUtf8(lxw_strerror(result)))
                                         .toStdString());
    }

private:
    QByteArray m_path;
    lxw_workbook *m_book = nullptr;
};

lxw_datetime toExcel(const QDate &date, const QTime &time = QTime(0, 0))
{
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), double(time.second())};
}

} // namespace

void writeGridXlsx(const DataGrid &grid, const QString &path)
{
    const QStringList fields = grid.visibleFields();
    const QList<int> rows = grid.rowsUserSees();

    QFile::remove(path);
    Workbook book(path);
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), "Sayfa1");
    lxw_format *header = workbook_add_format(book.get());
    format_set_bold(header);
    format_set_bg_color(header, 0xDDDDDD);
    lxw_format *date = workbook_add_format(book.get());
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format *dateTime = workbook_add_format(book.get());
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm");
    lxw_format *money = workbook_add_format(book.get());
    format_set_num_format(money, "#,##0.00");
    lxw_format *quantity = workbook_add_format(book.get());
    format_set_num_format(quantity, "#,##0.###");

    for (int c = 0; c < fields.size(); ++c) {
        const QByteArray caption = grid.caption(fields.at(c)).toUtf8();
        worksheet_write_string(sheet, 0, lxw_col_t(c), caption.constData(), header);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qBound(8, caption.size() + 4, 40), nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    lxw_row_t line = 1;
    for (int row : rows) {
        for (int c = 0; c < fields.size(); ++c) {
            const QVariant value = grid.value(row, fields.at(c));
            const lxw_col_t col = lxw_col_t(c);
            if (value.isNull())
                continue;
            if (value.typeId() == QMetaType::QDate) {
                lxw_datetime when = toExcel(value.toDate());
                worksheet_write_datetime(sheet, line, col, &when, date);
            } else if (value.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = value.toDateTime();
                lxw_datetime when = toExcel(dt.date(), dt.time());
                worksheet_write_datetime(sheet, line, col, &when, dateTime);
            } else if (reports::isNumericValue(value)) {
                const GridFormat f = grid.format(fields.at(c));
                lxw_format *shown = f == GridFormat::Money ? money : (f == GridFormat::Quantity ? quantity : nullptr);
                worksheet_write_number(sheet, line, col, value.toDouble(), shown);
            } else {
                const QByteArray text = value.toString().toUtf8();
                worksheet_write_string(sheet, line, col, text.constData(), nullptr);
            }
        }
        ++line;
    }
    book.close(path);
}

void ExportGridToXls(const DataGrid &grid)
{
    const QString path = dialogs().saveFileName(QStringLiteral("Kaydet"), QStringLiteral("XLSX Dosyasi (*.xlsx)"),
                                                QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    guarded([&] { writeGridXlsx(grid, path); });
}

} // namespace stokdepo
