#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace stokdepo {

// A file the INI reader cannot make sense of; the message names the file and the line.
class IniSyntaxError : public std::runtime_error {
public:
    IniSyntaxError(const QString &message, int line) : std::runtime_error(message.toStdString()), m_line(line) { }
    int line() const { return m_line; }

private:
    int m_line;
};

// An INI file as the administrator typed it: "[Section]" lines, "key=value" lines, comment lines
// starting with ";" or "#", blank lines. A value is everything after the first "=", taken literally
// (",", ";", "\", quotes and "=" included); only the blanks around key and value are dropped, as the
// Windows profile functions do. Section and key names match without regard to case. The file is
// UTF-8 (a byte order mark is kept). Writing a key back changes that one line, or adds it at the end
// of its section, and keeps every other line, its order and the file's line ends.
class IniDocument {
public:
    // Throws IniSyntaxError for a line that is none of the above, a key before any section, an empty
    // key name or bytes that are not UTF-8. `fileName` only goes into the message.
    static IniDocument parse(const QByteArray &bytes, const QString &fileName = QString());

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    QByteArray toBytes() const;

    // Reads a file; a missing file is an empty document. Throws std::runtime_error when it cannot be
    // read, IniSyntaxError when it cannot be parsed.
    static IniDocument load(const QString &path);
    // Writes the document to `path` through a temporary file in the same folder that replaces the
    // old one in a single rename, readable and writable by its owner only. An existing, writable file
    // in a folder that cannot take the temporary file is written in place. Throws std::runtime_error.
    void save(const QString &path) const;

private:
    struct Line {
        enum class Kind { Other, Section, Entry } kind = Kind::Other;
        QString text;    // the line as read (Other, Section) or as it will be written
        QString section; // the section this line belongs to (Entry) or opens (Section)
        QString key;
        QString value;
    };
    std::vector<Line> m_lines;
    QByteArray m_lineEnd = "\n";
    bool m_byteOrderMark = false;
    bool m_endsWithLineEnd = true;
};

} // namespace stokdepo
