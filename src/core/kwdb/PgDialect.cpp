/*
 * Rewrites conditions in the keyword file's dialect as PostgreSQL text. Tokenize splits the text
 * into spaces, words, names, unquoted string values, punctuation and pass-through pieces.
 * TranslateCondition walks those tokens once: it quotes names, re-quotes strings, moves LIKE tests
 * and keyword comparisons onto folded expressions, and builds the ORDER BY list. LikeToPg and
 * LikeToRegex convert patterns, using ReadList for character lists. Fold reads the flag set by
 * UseTranslateFold, so that flag must be set before statements for a database are built.
 */
#include "core/kwdb/PgDialect.h"

#include "core/kwdb/CPgConnection.h"
#include "core/util/CaseFold.h"

#include <QList>

namespace {

// Other carries text passed through untouched: comments, and an unterminated quote together with
// everything after it.
enum class Tok { Space, Word, Name, String, Punct, Other };

struct Token {
    Tok kind;
    QString text; // Name: the name itself; String: the value (quotes undone); else the source text
};

bool IsWordChar(QChar c) {
    // Every character at or above 0x80 counts as part of a word, so non-ASCII text joins the word
    // around it.
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
}

QList<Token> Tokenize(const QString& s) {
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            qsizetype j = i;
            while (j < n && s[j].isSpace())
                ++j;
            out.append({Tok::Space, s.mid(i, j - i)});
            i = j;
        } else if (c == u'\'') {
            QString value;
            qsizetype j = i + 1;
            // A doubled quote inside a string stands for one quote, so 'it''s' yields the value
            // it's.
            for (; j < n; ++j) {
                if (s[j] == u'\'') {
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        value += u'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                value += s[j];
            }
            if (j >= n) { // unterminated: pass on as it is, for the server to refuse
                out.append({Tok::Other, s.mid(i)});
                return out;
            }
            out.append({Tok::String, value});
            i = j + 1;
        } else if (c == u'[' || c == u'`' || c == u'"') {
            // Names may be in brackets, backquotes or double quotes. A doubled backquote or double
            // quote stands for one, but "]" cannot be doubled, so the first "]" ends a bracketed
            // name.
            const QChar close = c == u'[' ? QChar(u']') : c;
            QString name;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (s[j] == close) {
                    if (close != u']' && j + 1 < n && s[j + 1] == close) {
                        name += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                name += s[j];
            }
            if (j >= n) {
                out.append({Tok::Other, s.mid(i)});
                return out;
            }
            out.append({Tok::Name, name});
            i = j + 1;
        } else if (IsWordChar(c)) {
            qsizetype j = i;
            while (j < n && IsWordChar(s[j]))
                ++j;
            out.append({Tok::Word, s.mid(i, j - i)});
            i = j;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The comment runs to the end of the line, and the newline is left for the next Space
            // token.
            qsizetype j = s.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            out.append({Tok::Other, s.mid(i, j - i)});
            i = j;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype j = end < 0 ? n : end + 2;
            out.append({Tok::Other, s.mid(i, j - i)});
            i = j;
        } else {
            // Two-character comparison operators stay together.
            if (i + 1 < n && ((c == u'<' && (s[i + 1] == u'>' || s[i + 1] == u'=')) ||
                              ((c == u'>' || c == u'!') && s[i + 1] == u'='))) {
                out.append({Tok::Punct, s.mid(i, 2)});
                i += 2;
            } else {
                out.append({Tok::Punct, QString(c)});
                ++i;
            }
        }
    }
    return out;
}

// Only the quote is doubled; otherwise the value goes between quotes as it is.
QString Literal(const QString& value) {
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

bool IsWord(const Token& t, const char* word) {
    return t.kind == Tok::Word && AsciiCase::Equal(t.text, QString::fromLatin1(word));
}

bool IsKeywordColumn(const Token& t) {
    return (t.kind == Tok::Name || t.kind == Tok::Word) && AsciiCase::Equal(t.text, u"Keyword");
}

// A column reference as PostgreSQL reads it.
QString ColumnText(const Token& t) {
    return t.kind == Tok::Name ? PgIdentifier(t.text) : t.text;
}

QString FoldedOperand(const Token& t) {
    if (IsKeywordColumn(t))
        return PgDialect::FoldedKeyword();
    // Other columns are cast to text in parentheses before folding, so a pattern can be tested
    // against a numeric column. The keyword column keeps the exact FoldedKeyword text, with no
    // cast.
    return PgDialect::Fold(u'(' + ColumnText(t) + QStringLiteral(")::text"));
}

// Folds only A-Z, as Fold does on the server, so a literal and its column fold alike: "ÄB" becomes
// "Äb".
QString FoldText(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// One "[list]" of a pattern starting at `i` (just past "["): its members
// and whether it is negated; `i` ends past "]". False without a "]".
bool ReadList(const QString& p, qsizetype& i, QString& members, bool& negated) {
    // After "[": "!abc]" gives members "abc", negated; "]a]" gives members "]a"; "abc" without a
    // "]" returns false with i at the end.
    negated = false;
    members.clear();
    if (i < p.size() && p[i] == u'!') {
        negated = true;
        ++i;
    }
    const qsizetype start = i;
    // A "]" first in the list is a member.
    if (i < p.size() && p[i] == u']')
        ++i;
    while (i < p.size() && p[i] != u']')
        ++i;
    if (i >= p.size())
        return false;
    members = p.mid(start, i - start);
    ++i;
    return true;
}

QString RegexEscape(QChar c) {
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    return special.contains(c) ? QStringLiteral("\\") + c : QString(c);
}

} // namespace

namespace PgDialect {

namespace {
bool g_translateFold = false;
} // namespace

QString Fold(const QString& expression) {
    // lower() under the "C" collation folds A-Z only, as translate() does,
    // at a fraction of its cost per row.
    if (g_translateFold)
        return QStringLiteral("translate(%1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')")
            .arg(expression);
    return QStringLiteral("lower((%1) COLLATE \"C\")").arg(expression);
}

void UseTranslateFold(bool translate) {
    g_translateFold = translate;
}

QString FoldedKeyword() {
    return Fold(QStringLiteral("\"Keyword\""));
}

// The wildcards % and _ pass through unchanged, since PostgreSQL LIKE reads them the same way.
bool LikeToPg(const QString& pattern, QString& out, bool& malformed) {
    out.clear();
    malformed = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'[') {
            ++i;
            QString members;
            bool negated = false;
            if (!ReadList(pattern, i, members, negated)) {
                malformed = true;
                return false;
            }
            // A non-negated list of exactly one member is that character taken literally, escaped
            // when LIKE would read it specially, so "50[%]" becomes "50\%". Wider lists such as
            // "[a-c]" or "[!x]" return false with malformed unset, which sends the caller to
            // LikeToRegex.
            if (negated || members.size() != 1)
                return false;
            const QChar m = members[0];
            if (m == u'%' || m == u'_' || m == u'\\')
                out += u'\\';
            out += m;
            continue;
        }
        // A backslash is literal in the file's patterns but is the escape character here, so it is
        // doubled.
        if (c == u'\\')
            out += u'\\';
        out += c;
        ++i;
    }
    return true;
}

bool LikeToRegex(const QString& pattern, QString& out) {
    out = QStringLiteral("^");
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'%') {
            out += QStringLiteral(".*");
            ++i;
        } else if (c == u'_') {
            out += u'.';
            ++i;
        } else if (c == u'[') {
            ++i;
            QString members;
            bool negated = false;
            if (!ReadList(pattern, i, members, negated))
                return false;
            QString set;
            for (qsizetype k = 0; k < members.size(); ++k) {
                const QChar m = members[k];
                // A "-" between two members is a range, while a "-" first or last is escaped and
                // so literal. For example, "[a-c]x%" becomes "^[a-c]x.*$" and "[!-a]" becomes
                // "[^\-a]".
                if (m == u'-' && k > 0 && k + 1 < members.size()) {
                    set += u'-';
                    continue;
                }
                // Inside a bracket expression only these need care.
                if (m == u']' || m == u'\\' || m == u'^' || m == u'-' || m == u'[')
                    set += u'\\';
                set += m;
            }
            out += (negated ? QStringLiteral("[^") : QStringLiteral("[")) + set + u']';
        } else {
            out += RegexEscape(c);
            ++i;
        }
    }
    out += u'$';
    return true;
}

void TranslateCondition(const QString& condition, QString& where, QString& orderBy) {
    const QList<Token> tokens = Tokenize(condition);
    // The top-level ORDER BY splits the text.
    qsizetype orderAt = -1;
    {
        // Counts parentheses so that an ORDER BY inside parentheses stays in the condition.
        // Parentheses inside strings are String tokens and do not count.
        int depth = 0;
        for (qsizetype k = 0; k < tokens.size(); ++k) {
            const Token& t = tokens[k];
            if (t.kind == Tok::Punct && t.text == QLatin1String("("))
                ++depth;
            else if (t.kind == Tok::Punct && t.text == QLatin1String(")"))
                --depth;
            else if (depth == 0 && IsWord(t, "ORDER")) {
                qsizetype m = k + 1;
                while (m < tokens.size() && tokens[m].kind == Tok::Space)
                    ++m;
                if (m < tokens.size() && IsWord(tokens[m], "BY")) {
                    orderAt = k;
                    break;
                }
            }
        }
    }
    const qsizetype end = orderAt < 0 ? tokens.size() : orderAt;

    // The condition, piece by piece; `lastOperand` is the index in `pieces`
    // of the last column reference and its token.
    QStringList pieces;
    // Space tokens never reset this, so the operand survives blanks and a NOT between it and LIKE.
    qsizetype lastOperandPiece = -1;
    Token lastOperand{Tok::Other, {}};
    auto nextNonSpace = [&](qsizetype k) {
        while (k < end && tokens[k].kind == Tok::Space)
            ++k;
        return k;
    };
    for (qsizetype k = 0; k < end; ++k) {
        const Token& t = tokens[k];
        switch (t.kind) {
        case Tok::Name:
        case Tok::Word: {
            if (IsWord(t, "LIKE")) {
                const qsizetype p = nextNonSpace(k + 1);
                if (p < end && tokens[p].kind == Tok::String && lastOperandPiece >= 0) {
                    bool negated = false;
                    // Any NOT piece between the operand and LIKE marks the test as negated, as in
                    // "[Keyword] NOT LIKE 'a%'".
                    for (qsizetype q = lastOperandPiece + 1; q < pieces.size(); ++q)
                        negated = negated || AsciiCase::Equal(pieces[q], u"NOT");
                    const QString operand = FoldedOperand(lastOperand);
                    // The pattern is folded like the operand, so the test ignores ASCII case.
                    const QString pattern = FoldText(tokens[p].text);
                    QString like;
                    bool malformed = false;
                    // Here the pieces after the operand, including any NOT, stay in place, and the
                    // LIKE word is replaced by the appended text. "[Keyword] Like 'A%'" becomes
                    // the folded keyword, a space, then LIKE 'a%' ESCAPE '\'.
                    if (LikeToPg(pattern, like, malformed)) {
                        pieces[lastOperandPiece] = operand;
                        pieces << QStringLiteral("LIKE ") + Literal(like) + QStringLiteral(" ESCAPE '\\'");
                    } else {
                        // A character list needs a regular expression; a list
                        // without its "]" matches nothing, as in the file.
                        const bool regex = !malformed && LikeToRegex(pattern, like);
                        // The regular-expression form cannot follow a NOT in the text, so the
                        // pieces after the operand are dropped and negation is rebuilt as NOT
                        // (...).
                        while (pieces.size() > lastOperandPiece + 1)
                            pieces.removeLast();
                        // For a malformed pattern, "x IS NULL AND FALSE" is false for every row,
                        // and its NOT form is true for every row.
                        const QString test = regex ? operand + QStringLiteral(" ~ ") + Literal(like)
                                                   : operand + QStringLiteral(" IS NULL AND FALSE");
                        pieces[lastOperandPiece] =
                            (negated ? QStringLiteral("NOT (") : QStringLiteral("(")) + test + u')';
                    }
                    k = p;
                    lastOperandPiece = -1;
                    break;
                }
                pieces << t.text;
                break;
            }
            if (t.kind == Tok::Name) {
                lastOperandPiece = pieces.size();
                lastOperand = t;
                pieces << PgIdentifier(t.text);
            } else {
                // A bare word may be a column too.
                if (!IsWord(t, "NOT")) {
                    // Any bare word except NOT may be the column that a later LIKE applies to;
                    // only a following LIKE with a string decides this.
                    lastOperandPiece = pieces.size();
                    lastOperand = t;
                }
                pieces << t.text;
            }
            break;
        }
        case Tok::Punct:
            if ((t.text == QLatin1String("=") || t.text == QLatin1String("<>") ||
                 t.text == QLatin1String("!=")) &&
                lastOperandPiece >= 0 && IsKeywordColumn(lastOperand)) {
                // "[Keyword] = 'Foo'" becomes the folded keyword = 'foo', the same expression its
                // index uses. A comparison whose right side is not a string is left as written.
                const qsizetype p = nextNonSpace(k + 1);
                if (p < end && tokens[p].kind == Tok::String) {
                    pieces[lastOperandPiece] = FoldedKeyword();
                    pieces << t.text + u' ' + Literal(FoldText(tokens[p].text));
                    k = p;
                    lastOperandPiece = -1;
                    break;
                }
            }
            pieces << t.text;
            lastOperandPiece = -1;
            break;
        case Tok::String:
            pieces << Literal(t.text);
            lastOperandPiece = -1;
            break;
        case Tok::Space:
            pieces << t.text;
            break;
        case Tok::Other:
            pieces << t.text;
            lastOperandPiece = -1;
            break;
        }
    }
    where = pieces.join(QString()).trimmed();

    // The ordering: simple items get the file's order of NULLs and keywords.
    QStringList items;
    bool bySid = false;
    if (orderAt >= 0) {
        qsizetype k = orderAt + 1;
        while (k < tokens.size() && !IsWord(tokens[k], "BY"))
            ++k;
        ++k;
        QList<QList<Token>> raw{{}};
        for (; k < tokens.size(); ++k) {
            if (tokens[k].kind == Tok::Punct && tokens[k].text == QLatin1String(","))
                raw.append(QList<Token>());
            else if (tokens[k].kind != Tok::Space)
                raw.last().append(tokens[k]);
        }
        for (const QList<Token>& item : raw) {
            if (item.isEmpty())
                continue;
            // Simple means one column name or word, optionally followed by ASC or DESC. Anything
            // else is rebuilt with single spaces, names quoted and strings re-quoted, and gets no
            // NULL ordering.
            const bool simple = (item[0].kind == Tok::Name || item[0].kind == Tok::Word) &&
                                (item.size() == 1 || (item.size() == 2 && (IsWord(item[1], "ASC") ||
                                                                          IsWord(item[1], "DESC"))));
            if (!simple) {
                QString text;
                for (const Token& t : item)
                    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
                            (t.kind == Tok::Name     ? PgIdentifier(t.text)
                             : t.kind == Tok::String ? Literal(t.text)
                                                     : t.text);
                items << text;
                continue;
            }
            const bool desc = item.size() == 2 && IsWord(item[1], "DESC");
            // The keyword column sorts by its folded form under the "C" collation, which is byte
            // order of the folded text.
            QString column = IsKeywordColumn(item[0]) ? FoldedKeyword() + QStringLiteral(" COLLATE \"C\"")
                                                      : ColumnText(item[0]);
            // Only SID as the first item makes the extra "SID" tie-breaker unnecessary; SID
            // anywhere later still gets one appended.
            if (AsciiCase::Equal(item[0].text, u"SID") && items.isEmpty())
                bySid = true;
            // ASC puts NULLs first and DESC puts them last. "ORDER BY [Volume] DESC" yields the
            // quoted Volume column with DESC NULLS LAST, followed by "SID".
            items << column + (desc ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
        }
    }
    // Without any ordering, orderBy is just "SID", so rows come back in a fixed order.
    if (!bySid)
        items << QStringLiteral("\"SID\"");
    orderBy = items.join(QStringLiteral(", "));
}

} // namespace PgDialect
