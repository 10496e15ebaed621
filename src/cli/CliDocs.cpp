#include "cli/CliDocs.h"

#include <QMap>
#include <QRegularExpression>

namespace CliDocs {

namespace {

// Splits "  --region <CODE>  Market region ..." into its name and text; a
// line indented deeper than any name continues the entry before it.
void AddEntry(QList<QPair<QString, QString>>& list, const QString& line) {
    static const QRegularExpression entry(QStringLiteral("^  (\\S.*?)(?:\\s{2,}(.*))?$"));
    const QString trimmed = line.trimmed();
    if (line.startsWith(QLatin1String("   ")) && !list.isEmpty()) {
        list.last().second += (list.last().second.isEmpty() ? QString() : QStringLiteral(" ")) + trimmed;
        return;
    }
    const QRegularExpressionMatch m = entry.match(line);
    if (m.hasMatch())
        list.append({m.captured(1).trimmed(), m.captured(2).trimmed()});
}

// Escapes text for a roff line: backslashes, and a leading dot or quote.
QString Roff(QString text) {
    text.replace(u'\\', QLatin1String("\\e"));
    text.replace(u'-', QLatin1String("\\-"));
    if (text.startsWith(u'.') || text.startsWith(u'\''))
        text.prepend(QLatin1String("\\&"));
    return text;
}

// Quotes for a shell word list in single quotes.
QString ShellQuoted(const QString& text) {
    QString out = text;
    out.replace(u'\'', QLatin1String("'\\''"));
    return u'\'' + out + u'\'';
}

// First words, and for each the words that may follow it.
QMap<QString, QStringList> Tree(const QList<CommandHelp>& commands, QStringList& firstWords) {
    QMap<QString, QStringList> next;
    for (const CommandHelp& c : commands) {
        const QStringList words = c.words.split(u' ');
        if (!firstWords.contains(words.first()))
            firstWords.append(words.first());
        if (words.size() > 1)
            next[words.first()].append(words.mid(1).join(u' '));
    }
    return next;
}

} // namespace

CommandHelp ParseHelp(const QString& words, const QString& summary, const QString& text) {
    CommandHelp h;
    h.words = words;
    h.summary = summary;
    enum { Head, Description, Options, Arguments } part = Head;
    for (const QString& line : text.split(u'\n')) {
        if (part == Head) {
            if (line.startsWith(QLatin1String("Usage: "))) {
                h.usage = line.mid(7).trimmed();
                part = Description;
            }
            continue;
        }
        if (line == QLatin1String("Options:")) {
            part = Options;
            continue;
        }
        if (line == QLatin1String("Arguments:")) {
            part = Arguments;
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        if (part == Description)
            h.description += (h.description.isEmpty() ? QString() : QStringLiteral(" ")) + line.trimmed();
        else
            AddEntry(part == Options ? h.options : h.arguments, line);
    }
    static const QRegularExpression name(QStringLiteral("(--?[A-Za-z0-9][A-Za-z0-9-]*)"));
    for (const auto& option : std::as_const(h.options))
        for (const QString& spelling : option.first.split(QLatin1String(", "))) {
            const QRegularExpressionMatch m = name.match(spelling);
            if (m.hasMatch() && m.capturedStart() == 0)
                h.optionNames.append(m.captured(1));
        }
    return h;
}

QList<CommandHelp> Collect(const QList<CliCommand>& commands) {
    QList<CommandHelp> out;
    for (const CliCommand& c : commands) {
        QString text;
        Cli::SetHelpSink(&text);
        c.run({QStringLiteral("--help")});
        Cli::SetHelpSink(nullptr);
        out.append(ParseHelp(c.words, c.summary, text));
    }
    return out;
}

QString BashCompletion(const QList<CommandHelp>& commands) {
    QStringList first;
    const QMap<QString, QStringList> next = Tree(commands, first);
    QString s;
    s += QStringLiteral("# bash completion for lexo; generated from its command table, do not edit.\n"
                        "_lexo()\n{\n"
                        "    local cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
                        "    local cmd=\"${COMP_WORDS[*]:1:COMP_CWORD-1}\"\n"
                        "    if [[ $COMP_CWORD -eq 1 ]]; then\n"
                        "        COMPREPLY=($(compgen -W %1 -- \"$cur\"))\n"
                        "        return\n"
                        "    fi\n"
                        "    case \"$cmd\" in\n")
             .arg(ShellQuoted(
                 (first + QStringList{QStringLiteral("--help"), QStringLiteral("--version")}).join(u' ')));
    for (auto it = next.cbegin(); it != next.cend(); ++it)
        s += QStringLiteral("        %1)\n            COMPREPLY=($(compgen -W %2 -- \"$cur\"))\n"
                            "            return ;;\n")
                 .arg(ShellQuoted(it.key()), ShellQuoted(it.value().join(u' ')));
    s += QStringLiteral("    esac\n"
                        "    # After the command: its options, else file names.\n"
                        "    local opts=\n"
                        "    case \"${COMP_WORDS[1]} ${COMP_WORDS[2]}\" in\n");
    for (const CommandHelp& c : commands) {
        const QString pattern =
            c.words.contains(u' ') ? ShellQuoted(c.words) : ShellQuoted(c.words + u' ') + u'*';
        s += QStringLiteral("        %1) opts=%2 ;;\n").arg(pattern, ShellQuoted(c.optionNames.join(u' ')));
    }
    s += QStringLiteral("    esac\n"
                        "    if [[ \"$cur\" == -* ]]; then\n"
                        "        COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
                        "    else\n"
                        "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                        "    fi\n"
                        "}\n"
                        "complete -o filenames -F _lexo lexo\n");
    return s;
}

QString ZshCompletion(const QList<CommandHelp>& commands) {
    QStringList first;
    const QMap<QString, QStringList> next = Tree(commands, first);
    auto described = [](const QString& word, const QString& summary) {
        QString entry = word + u':' + summary;
        entry.replace(u'\'', QLatin1String("'\\''"));
        return QStringLiteral("'%1'").arg(entry);
    };
    QString s;
    s += QStringLiteral("#compdef lexo\n"
                        "# zsh completion for lexo; generated from its command table, do not edit.\n\n"
                        "_lexo() {\n"
                        "    local -a commands opts\n"
                        "    if (( CURRENT == 2 )); then\n"
                        "        commands=(\n");
    for (const QString& word : first) {
        QString summary;
        for (const CommandHelp& c : commands)
            if (c.words == word)
                summary = c.summary;
        if (summary.isEmpty())
            summary = QStringLiteral("%1 commands").arg(word);
        s += QStringLiteral("            %1\n").arg(described(word, summary));
    }
    s += QStringLiteral("        )\n"
                        "        _describe -t commands 'lexo command' commands\n"
                        "        return\n"
                        "    fi\n"
                        "    if (( CURRENT == 3 )); then\n"
                        "        case $words[2] in\n");
    for (auto it = next.cbegin(); it != next.cend(); ++it) {
        s += QStringLiteral("            %1)\n                commands=(\n").arg(ShellQuoted(it.key()));
        for (const CommandHelp& c : commands)
            if (c.words.section(u' ', 0, 0) == it.key() && c.words.contains(u' '))
                s += QStringLiteral("                    %1\n")
                         .arg(described(c.words.section(u' ', 1), c.summary));
        s += QStringLiteral("                )\n"
                            "                _describe -t commands '%1 command' commands\n"
                            "                return ;;\n")
                 .arg(it.key());
    }
    s += QStringLiteral("        esac\n"
                        "    fi\n"
                        "    case \"$words[2] $words[3]\" in\n");
    for (const CommandHelp& c : commands) {
        const QString pattern =
            c.words.contains(u' ') ? ShellQuoted(c.words) : ShellQuoted(c.words + u' ') + u'*';
        s += QStringLiteral("        %1) opts=(%2) ;;\n").arg(pattern, c.optionNames.join(u' '));
    }
    s += QStringLiteral("    esac\n"
                        "    if [[ $PREFIX == -* ]]; then\n"
                        "        compadd -a opts\n"
                        "    else\n"
                        "        _files\n"
                        "    fi\n"
                        "}\n\n"
                        "_lexo \"$@\"\n");
    return s;
}

QString ManPage(const QList<CommandHelp>& commands, const QString& version) {
    QString s;
    s += QStringLiteral(".\\\" Generated from the command table and the commands' --help texts.\n"
                        ".TH LEXO 1 \"\" \"lexo %1\" \"User Commands\"\n"
                        ".SH NAME\n"
                        "lexo \\- Lexo Workbench on the command line\n"
                        ".SH SYNOPSIS\n"
                        ".B lexo\n"
                        ".I COMMAND\n"
                        "[\\fIARGUMENTS\\fR] [\\fB\\-\\-help\\fR]\n"
                        ".br\n"
                        ".B lexo \\-\\-version\n"
                        ".SH DESCRIPTION\n"
                        "Projects, keyword lists, keyword databases, web lookups and settings of Lexo "
                        "Workbench, without the window. Every command takes \\fB\\-\\-help\\fR.\n"
                        ".SH COMMANDS\n")
             .arg(version);
    for (const CommandHelp& c : commands) {
        s += QStringLiteral(".SS \"lexo %1\"\n").arg(Roff(c.words));
        s += QStringLiteral(".B %1\n").arg(
            Roff(c.usage.isEmpty() ? QStringLiteral("lexo ") + c.words : c.usage));
        s += QStringLiteral(".PP\n%1\n").arg(Roff(c.description.isEmpty() ? c.summary : c.description));
        for (const auto& a : c.arguments)
            s += QStringLiteral(".TP\n.I %1\n%2\n").arg(Roff(a.first), Roff(a.second));
        for (const auto& o : c.options)
            s += QStringLiteral(".TP\n.B %1\n%2\n").arg(Roff(o.first), Roff(o.second));
    }
    s += QStringLiteral(
        ".SH EXIT STATUS\n"
        "0 on success, 1 when the command failed, 2 for a usage error.\n"
        ".SH FILES\n"
        "The settings are shared with the workbench, in "
        "\\fI$XDG_CONFIG_HOME/Lexo/Lexo Workbench Pro.ini\\fR (\\fI~/.config\\fR when that is not set).\n"
        ".SH SEE ALSO\n"
        ".BR lexo\\-workbench (1)\n");
    return s;
}

} // namespace CliDocs
