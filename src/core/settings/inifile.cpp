/*
 * Parses and rewrites INI settings text line by line, so a save changes only the lines whose
 * values were set. parse keeps every line, comments and blanks included, with its raw text, plus
 * the byte order mark, the line-end style and whether the text ended with a line end. setValue
 * edits or inserts entries, and toBytes joins the texts back. save replaces the file through a
 * temporary copy and a rename.
 */
#include "core/settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace stokdepo {

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString lineError(const QString &fileName, int line, const QString &what)
{
    const QString file = fileName.isEmpty() ? QStringLiteral("Ayar dosyası") : QStringLiteral("Ayar dosyası %1").arg(fileName);
    return QStringLiteral("%1 okunamadı, satır %2: %3").arg(file).arg(line).arg(what);
}

} // namespace

IniDocument IniDocument::parse(const QByteArray &input, const QString &fileName)
{
    IniDocument doc;
    QByteArray bytes = input;
    // The byte order mark is removed before parsing and remembered, so toBytes writes it back.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.m_byteOrderMark = true;
        bytes.remove(0, 3);
    }
    // One CRLF anywhere makes the whole document write CRLF. Lines are split on LF below and lose
    // a trailing CR, so mixed line ends come back uniform.
    if (bytes.contains("\r\n"))
        doc.m_lineEnd = "\r\n";
    // Empty input counts as ending with a line end. For example, "[A]\nk=1\n" splits into "[A]",
    // "k=1" and an empty piece, which is dropped. "[A]\nk=1" keeps both lines, and toBytes writes
    // no final line end.
    doc.m_endsWithLineEnd = bytes.isEmpty() || bytes.endsWith('\n');

    QList<QByteArray> rawLines = bytes.split('\n');
    if (doc.m_endsWithLineEnd && !rawLines.isEmpty())
        rawLines.removeLast(); // what follows the last line end is not a line
    QString section;
    bool inSection = false;
    int number = 0;
    for (QByteArray raw : rawLines) {
        ++number;
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A fresh stateless decoder per line reports a bad byte with the number of its own line
        // and keeps it from carrying into the next.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(raw);
        if (decoder.hasError())
            throw IniSyntaxError(lineError(fileName, number, QStringLiteral("UTF-8 olmayan karakter.")), number);

        Line line;
        line.text = text;
        const QString trimmed = text.trimmed();
        // Blank and comment lines are kept as Other, so toBytes writes them back unchanged.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'))) {
            line.kind = Line::Kind::Other;
        } else if (trimmed.startsWith(QLatin1Char('['))) {
            // "[Name]", optionally followed by a comment
            const int close = trimmed.indexOf(QLatin1Char(']'));
            // "[Main] ; note" gives the section Main, while "[Main] x", "[]" and a line without
            // ']' throw.
            const QString rest = close < 0 ? QString() : trimmed.mid(close + 1).trimmed();
            const QString name = close < 0 ? QString() : trimmed.mid(1, close - 1).trimmed();
            if (name.isEmpty() || !(rest.isEmpty() || rest.startsWith(QLatin1Char(';')) || rest.startsWith(QLatin1Char('#'))))
                throw IniSyntaxError(lineError(fileName, number, QStringLiteral("bölüm adı \"[Ad]\" biçiminde olmalı.")), number);
            section = name;
            inSection = true;
            line.kind = Line::Kind::Section;
            line.section = section;
        } else {
            // The first '=' splits key from value, so a value may itself contain '='. Key and
            // value are trimmed, while the raw text is kept for writing back.
            const int equals = text.indexOf(QLatin1Char('='));
            if (equals < 0)
                throw IniSyntaxError(lineError(fileName, number, QStringLiteral("\"anahtar=değer\" bekleniyordu.")), number);
            line.key = text.left(equals).trimmed();
            if (line.key.isEmpty())
                throw IniSyntaxError(lineError(fileName, number, QStringLiteral("anahtar adı boş.")), number);
            if (!inSection)
                throw IniSyntaxError(lineError(fileName, number, QStringLiteral("anahtar bir \"[Bölüm]\" satırından önce.")), number);
            line.kind = Line::Kind::Entry;
            line.section = section;
            line.value = text.mid(equals + 1).trimmed();
        }
        doc.m_lines.push_back(std::move(line));
    }
    return doc;
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    // Names compare case-insensitively and the first matching entry wins; a repeated key later in
    // the file is never read.
    for (const Line &line : m_lines)
        if (line.kind == Line::Kind::Entry && sameName(line.section, section) && sameName(line.key, key))
            return line.value;
    return std::nullopt;
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    Line entry;
    entry.kind = Line::Kind::Entry;
    entry.section = section;
    entry.key = key;
    entry.value = value;
    entry.text = key + QLatin1Char('=') + value;

    // The line that holds the key now: rewritten in place, its own spelling of the key kept.
    for (Line &line : m_lines)
        if (line.kind == Line::Kind::Entry && sameName(line.section, section) && sameName(line.key, key)) {
            // Only the first match changes, in line with value(). Spacing around '=' in that line
            // is not kept: "Key = 1" becomes "Key=2".
            line.value = value;
            line.text = line.key + QLatin1Char('=') + value;
            return;
        }

    // A new key goes after the last entry of its first section (before the blank lines that part it
    // from the next one).
    int sectionAt = -1;
    for (int i = 0; i < int(m_lines.size()); ++i)
        if (m_lines[i].kind == Line::Kind::Section && sameName(m_lines[i].section, section)) {
            sectionAt = i;
            break;
        }
    if (sectionAt >= 0) {
        // insertAt starts right after the heading, which covers a section with no entries. Only
        // the first heading of that name is searched.
        int insertAt = sectionAt + 1;
        for (int i = sectionAt + 1; i < int(m_lines.size()) && m_lines[i].kind != Line::Kind::Section; ++i)
            if (m_lines[i].kind == Line::Kind::Entry)
                insertAt = i + 1;
        // The new entry takes the heading's own spelling of the section name.
        entry.section = m_lines[sectionAt].section;
        m_lines.insert(m_lines.begin() + insertAt, std::move(entry));
        return;
    }

    // A blank line goes before a new section unless the document is empty or already ends with a
    // blank line.
    if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty())
        m_lines.push_back(Line{});
    Line heading;
    heading.kind = Line::Kind::Section;
    heading.section = section;
    heading.text = QLatin1Char('[') + section + QLatin1Char(']');
    m_lines.push_back(std::move(heading));
    m_lines.push_back(std::move(entry));
    // The appended lines must end with a line end even if the parsed file did not.
    m_endsWithLineEnd = true;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray bytes;
    if (m_byteOrderMark)
        bytes += "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        bytes += m_lines[i].text.toUtf8();
        // A line end goes between lines, and after the last line only when the parsed text had
        // one.
        if (i + 1 < m_lines.size() || m_endsWithLineEnd)
            bytes += m_lineEnd;
    }
    return bytes;
}

IniDocument IniDocument::load(const QString &path)
{
    QFile file(path);
    // A missing file gives an empty document rather than an error; an existing file that cannot be
    // opened throws.
    if (!file.exists())
        return IniDocument{};
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Ayar dosyası okunamadı: %1 (%2)").arg(path, file.errorString()).toStdString());
    return parse(file.readAll(), path);
}

void IniDocument::save(const QString &path) const
{
    const auto failed = [&path](const QString &why) {
        return std::runtime_error(QStringLiteral("Ayar dosyası yazılamadı: %1 (%2)").arg(path, why).toStdString());
    };
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw failed(QStringLiteral("klasör oluşturulamadı"));
    // QTemporaryFile makes the file readable and writable by its owner only.
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const QByteArray bytes = toBytes();
    if (!temporary.open()) {
        // A writable file in a folder that is not (a shared program folder): written in place.
        QFile file(path);
        // The in-place write happens only when the file already exists; otherwise the error
        // reported is the temporary file's.
        if (!info.exists() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
            throw failed(temporary.errorString());
        return;
    }
    // fsync puts the bytes on disk before the rename makes them the settings file.
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        throw failed(temporary.errorString());
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // One rename replaces the old file: a reader sees either the old text or the new, never a part.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw failed(QString::fromLocal8Bit(std::strerror(errno)));
    // Set only after the rename succeeded; on any earlier throw the temporary object still removes
    // its file.
    temporary.setAutoRemove(false);
}

} // namespace stokdepo
