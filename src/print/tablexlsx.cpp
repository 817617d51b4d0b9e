/*
 * Writes a table to an .xlsx workbook through libxlsxwriter. A small wrapper owns the
 * lxw_workbook, so that an exception part way through still closes it. writeXlsx builds one sheet:
 * first a bold caption row that is frozen in view, then one typed cell per callback value. Values
 * are pulled row by row from the caller's function, so the caller never has to gather the table
 * into a list first. The explicit close() writes the file and turns a failure into
 * std::runtime_error.
 */
#include "print/tablexlsx.h"

#include "core/reports/turkishformat.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <stdexcept>

namespace stokdepo::print {

namespace {

// The workbook, closed (and so written) exactly once.
class Workbook {
public:
    // workbook_new returns null when the file cannot be created. Throwing from the constructor
    // means no destructor runs, so nothing tries to close a null workbook.
    explicit Workbook(const QString &path) : m_path(path.toUtf8())
    {
        m_book = workbook_new(m_path.constData());
        if (!m_book)
            throw std::runtime_error(QStringLiteral("Dosya oluşturulamadı: %1").arg(path).toStdString());
    }
    // The destructor closes only when close() has not already run, which happens only when an
    // exception leaves writeXlsx early. Any close error on that path is dropped, because a
    // destructor cannot report it.
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    lxw_workbook *get() { return m_book; }
    // The call order lets close() run at most once per workbook.
    void close(const QString &path)
    {
        const lxw_error result = workbook_close(m_book);
        // m_book is cleared before the result is checked. Even when close() then throws, the
        // destructor does not close the same workbook a second time.
        m_book = nullptr;
        if (result != LXW_NO_ERROR)
            throw std::runtime_error(
                QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(path, QString::fromUtf8(lxw_strerror(result))).toStdString());
    }

private:
    QByteArray m_path;
    lxw_workbook *m_book = nullptr;
};

// The time defaults to midnight, so a plain QDate becomes 00:00:00 of that day. Seconds go in as a
// double to fit lxw_datetime, and milliseconds are dropped.
lxw_datetime toExcel(const QDate &date, const QTime &time = QTime(0, 0))
{
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), double(time.second())};
}

} // namespace

void writeXlsx(const QString &path, const QList<XlsxColumn> &columns, int rowCount,
               const std::function<QVariant(int row, int column)> &value)
{
    // The old file is removed first so that an existing workbook is replaced. A failed remove of a
    // missing file is ignored.
    QFile::remove(path);
    Workbook book(path);
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), "Sayfa1");
    // The five formats are created once per workbook and shared by every cell that uses them.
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

    for (int c = 0; c < columns.size(); ++c) {
        const QByteArray caption = columns.at(c).caption.toUtf8();
        worksheet_write_string(sheet, 0, lxw_col_t(c), caption.constData(), header);
        // The column width is the caption's UTF-8 byte length plus 4, kept between 8 and 40. For
        // example, "Miktar" (6 bytes) gets 10, "Kod" (3 bytes) gets 8 rather than 7, and a Turkish
        // letter counts as two bytes.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qBound(8, int(caption.size()) + 4, 40), nullptr);
    }
    // One frozen row keeps the captions visible while the data scrolls.
    worksheet_freeze_panes(sheet, 1, 0);

    for (int row = 0; row < rowCount; ++row) {
        // Callback row 0 lands on sheet row 1, because sheet row 0 holds the captions.
        const lxw_row_t line = lxw_row_t(row + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant cell = value(row, c);
            const lxw_col_t col = lxw_col_t(c);
            // A null value writes nothing, which leaves an empty cell rather than a zero or an
            // empty string.
            if (cell.isNull())
                continue;
            // Dates and date-times are written as Excel serial dates with a day-month-year format,
            // so spreadsheet sorting and date arithmetic work on them.
            if (cell.typeId() == QMetaType::QDate) {
                lxw_datetime when = toExcel(cell.toDate());
                worksheet_write_datetime(sheet, line, col, &when, date);
            } else if (cell.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = cell.toDateTime();
                lxw_datetime when = toExcel(dt.date(), dt.time());
                worksheet_write_datetime(sheet, line, col, &when, dateTime);
            } else if (reports::isNumericValue(cell)) {
                const XlsxNumbers numbers = columns.at(c).numbers;
                // The number format depends on the column, not the value. Money gets two fixed
                // decimals, Quantity gets up to three, and Plain uses the default format.
                lxw_format *shown = numbers == XlsxNumbers::Money ? money : (numbers == XlsxNumbers::Quantity ? quantity : nullptr);
                worksheet_write_number(sheet, line, col, cell.toDouble(), shown);
            } else {
                // Everything else is written as the text of QVariant::toString.
                const QByteArray text = cell.toString().toUtf8();
                worksheet_write_string(sheet, line, col, text.constData(), nullptr);
            }
        }
    }
    // close() is called here so that a write failure surfaces as an exception. After it, the
    // Workbook destructor finds nothing left to close.
    book.close(path);
}

} // namespace stokdepo::print
