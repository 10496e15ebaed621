/*
 * Holds the plumbing every command shares: a buffered UTF-8 writer for standard output that
 * remembers the first write error, and one-line messages on standard error. It also wraps
 * QCommandLineParser to add --help and check positional counts, and has helpers that open
 * projects, lists, keyword databases and text input and print their own failures. The buffer,
 * error code and help sink are function-local statics, so ResetOut must run before a command and
 * FinishOut after it to learn whether everything written reached the stream. Fail flushes standard
 * output first, so the two streams keep their order.
 */
#include "cli/CliSupport.h"

#include "core/kwdb/CKeywordDatabase.h"
#include "core/kwdb/KeywordAddress.h"
#include "core/lists/ListEditing.h"
#include "core/project/COrmondDoc.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Output waiting to be written; it goes out when it reaches 1 MiB, on FlushOut, and before every
// Fail.
QByteArray& OutBuffer() {
    static QByteArray buf;
    return buf;
}

// The first reason a write to standard output failed, 0 while none has.
int& OutError() {
    static int error = 0;
    return error;
}

// Where Parse puts a --help text instead of printing it; null means print.
QString*& HelpSink() {
    static QString* sink = nullptr;
    return sink;
}

// Keeps only the first failure. When the failed call left errno at 0 (FlushOut zeroes it
// beforehand), EIO is recorded instead, so a failure never reads as "no error".
void NoteOutError() {
    if (OutError() == 0)
        OutError() = errno != 0 ? errno : EIO;
}

} // namespace

namespace Cli {

void OutBytes(const QByteArray& bytes) {
    QByteArray& buf = OutBuffer();
    buf.append(bytes);
    // 1 << 20 is 1,048,576 bytes, so the buffer stays near one block plus the last append.
    if (buf.size() >= (1 << 20))
        FlushOut();
}

void Out(const QString& text) {
    // A long text goes out a slice at a time, so that its whole UTF-8 form
    // is never held beside it; a slice never ends inside a surrogate pair.
    constexpr qsizetype kSlice = 256 * 1024;
    if (text.size() <= kSlice) {
        OutBytes(text.toUtf8());
        return;
    }
    const QStringView all(text);
    for (qsizetype at = 0; at < all.size();) {
        qsizetype n = qMin(kSlice, all.size() - at);
        // If a slice would end on a high surrogate, it takes one more unit so the pair stays
        // whole. If unit 262,144 of a slice is a high surrogate, that slice is 262,145 units long.
        // The last slice is never extended.
        if (at + n < all.size() && all[at + n - 1].isHighSurrogate())
            ++n;
        OutBytes(all.sliced(at, n).toUtf8());
        at += n;
    }
}

void OutLine(const QString& text) {
    // The line break is added to the encoded bytes, so text and break reach the buffer in one
    // append.
    QByteArray b = text.toUtf8();
    b.append('\n');
    OutBytes(b);
}

void ResetOut() {
    OutBuffer().clear();
    OutError() = 0;
    // Clears the stream's error flag too: FinishOut checks ferror, and an earlier run's flag would
    // otherwise fail the next run in the same process.
    std::clearerr(stdout);
}

void FlushOut() {
    QByteArray& buf = OutBuffer();
    // errno is zeroed so that NoteOutError records only a reason these two calls set.
    errno = 0;
    if (!buf.isEmpty()) {
        if (std::fwrite(buf.constData(), 1, size_t(buf.size()), stdout) != size_t(buf.size()))
            NoteOutError();
        // The buffer is cleared even after a short write; the unwritten rest is not retried, and
        // the error stays noted.
        buf.clear();
    }
    if (std::fflush(stdout) != 0)
        NoteOutError();
}

bool FinishOut(bool report) {
    FlushOut();
    // ferror catches an error flag left on stdout by any earlier write, including writes not made
    // through this buffer.
    if (std::ferror(stdout))
        NoteOutError();
    if (OutError() == 0)
        return true;
    if (report)
        std::fprintf(stderr, "lexo: standard output: %s\n", std::strerror(OutError()));
    return false;
}

void SetHelpSink(QString* sink) {
    HelpSink() = sink;
}

int Fail(const QString& message, int code) {
    // Pending standard output goes out before the message, so on a shared terminal earlier output
    // appears first.
    FlushOut();
    std::fprintf(stderr, "lexo: %s\n", message.toUtf8().constData());
    return code;
}

int Usage(const QString& message) {
    return Fail(message + QStringLiteral(" (see --help)"), ExitUsage);
}

// The caller adds its own options before the call. Parse adds -h/--help and the positional names,
// then parses with "lexo COMMAND" as the program name. With single-dash words read as long
// options, -quiet means --quiet.
int Parse(QCommandLineParser& parser, const QString& command, const QString& description,
          const QStringList& args, const QList<QPair<QString, QString>>& positional, int minPositional,
          int maxPositional) {
    parser.setApplicationDescription(description);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    for (const auto& p : positional)
        parser.addPositionalArgument(p.first, p.second);
    if (!parser.parse(QStringList{QStringLiteral("lexo ") + command} + args))
        return Usage(parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // Qt names the program by argv[0]; show the whole command instead.
        const QStringList argv = QCoreApplication::arguments();
        // When argv[0] does not appear after "Usage: ", replace finds nothing and the help text
        // stays as Qt made it.
        if (!argv.isEmpty())
            text.replace(QStringLiteral("Usage: ") + argv.first(), QStringLiteral("Usage: lexo ") + command);
        // With a sink set, the text is captured for the generators and nothing is printed.
        if (QString* sink = HelpSink()) {
            *sink = text;
            return ExitOk;
        }
        Out(text);
        FlushOut();
        return ExitOk;
    }
    const int n = int(parser.positionalArguments().size());
    // A maxPositional below 0 means no upper limit.
    if (n < minPositional)
        return Usage(QStringLiteral("%1: missing arguments").arg(command));
    if (maxPositional >= 0 && n > maxPositional)
        return Usage(QStringLiteral("%1: too many arguments").arg(command));
    // Every exit code above is 0 or more, so -1 is free to mean "go on"; callers test rc >= 0.
    return -1;
}

// Replaces character for character, so the length is kept: "a\tb\r\n" becomes "a b  " with two
// trailing spaces.
QString TsvField(const QString& text) {
    QString t = text;
    for (QChar& c : t)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return t;
}

bool OpenProject(COrmondDoc& doc, const QString& path) {
    const COrmondDoc::Result r = doc.OpenDocument(path);
    // A warning does not stop the open: it is printed and true is still returned.
    if (!r.ok)
        Fail(QStringLiteral("%1: %2").arg(path, r.message));
    else if (!r.message.isEmpty())
        Fail(QStringLiteral("warning: %1").arg(r.message)); // reads on
    return r.ok;
}

bool SaveProject(COrmondDoc& doc) {
    // Saves back to the path the document was opened from.
    const COrmondDoc::Result r = doc.SaveDocument(doc.GetPathName());
    if (!r.ok)
        Fail(QStringLiteral("%1: %2").arg(doc.GetPathName(), r.message));
    return r.ok;
}

CCommandDoc::CCommandDoc() : m_pDoc(std::make_unique<COrmondDoc>()) {}

CCommandDoc::~CCommandDoc() {
    // A plain pointer in static storage: never destroyed, and it keeps the
    // document reachable, so leak checkers see no leak.
    static COrmondDoc* left = nullptr;
    // Frees the document the previous command left, then keeps this one, so at most one is held
    // this way.
    delete left;
    left = m_pDoc.release();
}

CUndoStringArray* ResolveList(COrmondDoc& doc, const QString& which) {
    bool isNumber = false;
    // Text that parses as an integer is taken as an index, so a list named "3" can only be reached
    // as index 3; any other text is looked up by name.
    const int index = which.toInt(&isNumber);
    CUndoStringArray* list = isNumber ? doc.GetKeywordList(index) : doc.GetKeywordList(which);
    if (!list)
        Fail(QStringLiteral("no list \"%1\": give 0 to 4 or a list name").arg(which), ExitUsage);
    return list;
}

bool OpenKeywordDatabase(CKeywordDatabase& db, const QString& path) {
    // Keeps this open from becoming the remembered database.
    db.m_bRememberPath = false;
    // Server addresses go straight to the open. Only a file path is checked first, so a missing
    // file gets the "kwdb create" hint instead of the database's own error.
    if (KeywordAddress::IsServerAddress(path)) {
        if (!db.OpenKeywordDatabase(path)) {
            Fail(QStringLiteral("%1: cannot open the keyword database (%2)")
                     .arg(KeywordAddress::DisplayName(path), db.m_strLastError.simplified()));
            return false;
        }
        return true;
    }
    if (!QFileInfo(path).isFile()) {
        Fail(QStringLiteral("%1: no such database (make one with \"lexo kwdb create\")").arg(path));
        return false;
    }
    if (!db.OpenKeywordDatabase(path)) {
        Fail(QStringLiteral("%1: not a keyword database (%2)").arg(path, db.m_strLastError));
        return false;
    }
    return true;
}

bool ReadTextInput(const QString& path, QString& text) {
    QFile f;
    // "-" reads standard input; for any other path, the comma expression sets the file name before
    // opening.
    bool opened = path == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly)
                                             : (f.setFileName(path), f.open(QIODevice::ReadOnly));
    if (!opened) {
        Fail(QStringLiteral("%1: %2").arg(path, f.errorString()));
        return false;
    }
    text = DecodeTextBytes(f.readAll());
    return true;
}

} // namespace Cli

// The bar is shown only when not quiet and standard error is a terminal, so redirected logs get no
// carriage-return drawing.
CTerminalProgress::CTerminalProgress(bool quiet) : m_bShow(!quiet && isatty(STDERR_FILENO)) {}

CTerminalProgress::~CTerminalProgress() {
    if (m_bDrawn) {
        // Carriage return and erase-to-end-of-line remove the bar, so later messages start on a
        // clean line; nothing is written if it was never drawn.
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}

void CTerminalProgress::SetStatusText(const QString& text) {
    m_strStatus = text;
    Draw();
}

void CTerminalProgress::SetPosition(int percent) {
    // Skips redrawing an unchanged value, but the first call always draws because m_bDrawn starts
    // false.
    if (percent == m_nPercent && m_bDrawn)
        return;
    // Values out of range are clamped: 130 shows as 100 and -5 as 0.
    m_nPercent = qBound(0, percent, 100);
    Draw();
}

void CTerminalProgress::Draw() {
    if (!m_bShow)
        return;
    const int width = 30;
    // At 45 percent, 45 * 30 / 100 gives 13 filled columns (integer division) and 17 blanks.
    const int filled = m_nPercent * width / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%% %s\033[K", QByteArray(filled, '#').constData(),
                 QByteArray(width - filled, ' ').constData(), m_nPercent, m_strStatus.toUtf8().constData());
    std::fflush(stderr);
    m_bDrawn = true;
}
