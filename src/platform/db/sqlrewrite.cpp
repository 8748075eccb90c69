/*
 * Rewrites SQL text for the old engine by splitting it into tokens and then walking them once,
 * with a stack of frames (one per parenthesis depth) that tracks SELECT result columns. In a
 * statement whose first word is a DML word, " COLLATE HR" is appended after string literals that
 * hold letters or stand beside ||, and after the closing paren of text-function calls. Calls to
 * isnull, left and right become isnull_, left_ and right_ in any statement. When a collation lands
 * in a result column with no alias, an AS alias carrying the column's source text is inserted, so
 * the column keeps its name as written. rewriteForOldEngine puts a per-thread cache in front of
 * the Rewriter.
 */
#include "platform/db/sqlrewrite.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace db {

namespace {

// Op covers every other single character, plus the two-character ||.
enum class Kind { Space, Comment, Str, QuotedId, Word, Number, Param, Op, Open, Close, Comma, Semicolon };

// A token is the half-open range [begin, end) of the source, so joining the texts of all tokens in
// order gives back the input exactly.
struct Token {
    Kind kind;
    qsizetype begin, end;
};

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Quoted text up to its closing character; a doubled closing character stands for itself.
qsizetype quotedEnd(const QString& s, qsizetype i, QChar close, bool doubled)
{
    const qsizetype n = s.size();
    // Starts just past the opening character at i and returns the index past the closing one, or
    // the string length if the quote never closes; for 'it''s' the doubled quote is skipped and
    // the end falls after the last quote.
    qsizetype j = i + 1;
    while (j < n) {
        if (s[j] == close) {
            if (doubled && j + 1 < n && s[j + 1] == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return n;
}

std::vector<Token> tokenize(const QString& s)
{
    // Every branch moves j at least one past i, so the tokens cover the whole string without gaps
    // and the loop always ends.
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        qsizetype j = i + 1;
        Kind k = Kind::Op;
        if (c.isSpace()) {
            while (j < n && s[j].isSpace()) ++j;
            k = Kind::Space;
        } else if (c == u'-' && j < n && s[j] == u'-') {
            while (j < n && s[j] != u'\n') ++j;
            k = Kind::Comment;
        } else if (c == u'/' && j < n && s[j] == u'*') {
            const qsizetype close = s.indexOf(QLatin1String("*/"), j + 1);
            j = close < 0 ? n : close + 2;
            k = Kind::Comment;
        } else if (c == u'\'') {
            j = quotedEnd(s, i, c, true);
            k = Kind::Str;
        } else if (c == u'"' || c == u'`') {
            j = quotedEnd(s, i, c, true);
            k = Kind::QuotedId;
        } else if (c == u'[') {
            j = quotedEnd(s, i, u']', false);
            k = Kind::QuotedId;
        } else if (c.isLetter() || c == u'_') {
            while (j < n && isNameChar(s[j])) ++j;
            k = Kind::Word;
        } else if (c.isDigit() || (c == u'.' && j < n && s[j].isDigit())) {
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'.')) ++j;
            // Letters and dots are swallowed too, so 1e5, 0x1F, 3.14 and .5 each form one Number
            // token.
            k = Kind::Number;
        } else if (c == u'?' || c == u':' || c == u'@' || c == u'$') {
            while (j < n && isNameChar(s[j])) ++j;
            // Covers ?, ?1, :name, @name and $name.
            k = Kind::Param;
        } else if (c == u'(') {
            k = Kind::Open;
        } else if (c == u')') {
            k = Kind::Close;
        } else if (c == u',') {
            k = Kind::Comma;
        } else if (c == u';') {
            k = Kind::Semicolon;
        } else if (c == u'|' && j < n && s[j] == u'|') {
            // Only || is joined; any other character stays a one-character Op.
            ++j;
        }
        out.push_back({k, i, j});
        i = j;
    }
    return out;
}

bool significant(const Token& t) { return t.kind != Kind::Space && t.kind != Kind::Comment; }

// Calls whose closing paren gets the collation; "left_" and "right_" match because pendingCall_
// holds the renamed lower-case name.
const QSet<QString>& textFunctions()
{
    static const QSet<QString> s{
        "left_",  "right_", "mid",     "ucase",  "lcase", "cstr",   "nz",       "trim",   "ltrim",
        "rtrim",  "upper",  "lower",   "substr", "substring", "replace", "ifnull", "coalesce", "iif",
        "printf", "format", "char",    "concat", "group_concat",
    };
    return s;
}

// Their arguments stay unmarked: a date column compared with their result keeps its index.
const QSet<QString>& dateFunctions()
{
    // Only the innermost frame's function is checked, so a literal in a nested group inside a date
    // call is still marked.
    static const QSet<QString> s{
        "date",  "time",  "datetime", "julianday", "strftime", "unixepoch", "datevalue", "timevalue",
        "cdate", "year",  "month",    "day",       "weekday",  "hour",      "minute",    "second",
        "isdate",
    };
    return s;
}

// Words that may stand before "(" without calling a function.
const QSet<QString>& notCalls()
{
    static const QSet<QString> s{
        "in",    "exists",   "values", "as",     "and",    "or",      "not",     "where",  "on",
        "using", "select",   "from",   "join",   "set",    "when",    "then",    "else",   "case",
        "between", "is",     "like",   "into",   "over",   "filter",  "table",   "by",     "having",
        "group", "order",    "union",  "all",    "distinct", "with",  "recursive", "limit", "offset",
        "glob",  "escape",   "returning", "except", "intersect", "window", "partition",
    };
    return s;
}

// Words that end an operand or join operands: a name after them is no alias.
const QSet<QString>& keywords()
{
    // Used both to rule out aliases and in isOperand to decide whether a word can end an operand.
    static const QSet<QString> s{
        "and",  "or",   "not",   "is",     "in",      "like",   "glob",    "between", "case",  "when",
        "then", "else", "end",   "escape", "collate", "distinct", "all",   "exists",  "cast",  "as",
        "null", "select", "true", "false", "current_date", "current_time", "current_timestamp",
        "notnull", "isnull", "regexp", "match",
    };
    return s;
}

// Words after which an expression begins.
const QSet<QString>& clauseWords()
{
    // These words are not in keywords(), so isOperand counts them as operands; markLiteral uses
    // this set to keep "WHERE 'x'" from reading as an alias.
    static const QSet<QString> s{"where", "on", "by", "having", "set", "returning", "limit", "offset", "values",
                                 "do", "update", "from", "join", "into", "select", "default", "using"};
    return s;
}

const QSet<QString>& closingClauses()
{
    // Each of these ends the SELECT result-column list at the same depth.
    static const QSet<QString> s{"from", "where", "group", "order", "having", "limit",
                                 "union", "except", "intersect", "window"};
    return s;
}

// The root frame is pushed in run and is never popped; one more frame is pushed per "(".
struct Frame {
    QString function;  // the called function, lower case; empty for a plain group
    bool query = false;       // a SELECT stands at this depth
    bool selectList = false;  // between SELECT and the end of its result columns
    // Set after SELECT or a comma; the next noted token becomes columnStart.
    bool columnPending = false;
    qsizetype columnStart = -1;  // token index of the current result column
    // A collation was appended inside this column, so endColumn may add an alias.
    bool columnMarked = false;
    bool columnHasAs = false;
    qsizetype lastSigOut = 0;  // output length after the column's last token
    qsizetype lastSigEnd = 0;  // source end of the column's last token
    int last = -1, beforeLast = -1;  // token indexes of the last two tokens at this depth
};

// s_ is a reference to the caller's string, so a Rewriter must not outlive it.
class Rewriter {
public:
    explicit Rewriter(const QString& sql) : s_(sql), t_(tokenize(sql)) {}

    QString run()
    {
        out_.reserve(s_.size() + 32);
        // Only the first statement decides; in "CREATE ...; SELECT 'a'" no literal is marked, and
        // only the call renames apply.
        const int first = nextSig(-1);
        if (first >= 0 && t_[size_t(first)].kind == Kind::Word) {
            static const QSet<QString> dml{"select", "with", "insert", "update", "delete", "replace", "values"};
            mark_ = dml.contains(word(first));
        }
        frames_.push_back({});
        for (int i = 0; i < int(t_.size()); ++i) step(i);
        // Closes the last result column when the text ends without a semicolon or a FROM.
        endColumn(frames_.back());
        return out_;
    }

private:
    QString text(int i) const { return s_.mid(t_[size_t(i)].begin, t_[size_t(i)].end - t_[size_t(i)].begin); }
    // Non-words give an empty string, so comparing them against the keyword sets never matches.
    QString word(int i) const { return t_[size_t(i)].kind == Kind::Word ? text(i).toLower() : QString(); }
    int nextSig(int i) const
    {
        for (int j = i + 1; j < int(t_.size()); ++j)
            if (significant(t_[size_t(j)])) return j;
        return -1;
    }
    int prevSig(int i) const
    {
        for (int j = i - 1; j >= 0; --j)
            if (significant(t_[size_t(j)])) return j;
        return -1;
    }
    // Accepts -1, so the results of prevSig and nextSig can be passed straight in.
    bool isOp(int i, const char* op) const { return i >= 0 && t_[size_t(i)].kind == Kind::Op && text(i) == QLatin1String(op); }

    void collate(int afterToken)
    {
        const int next = nextSig(afterToken);
        // A COLLATE that is already written after the operand is kept, and no second one is added.
        if (next >= 0 && word(next) == QLatin1String("collate")) return;
        out_ += QLatin1String(" COLLATE HR");
        // The result column that holds it keeps its name as written.
        for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
            // Walks outward past function and plain-group frames to the innermost SELECT; in
            // "SELECT upper('a') FROM t" the literal sits in the upper frame, so the root column
            // is marked. If that SELECT is past its result list, nothing is marked.
            if (!f->query) continue;
            if (f->selectList) f->columnMarked = true;
            break;
        }
    }

    bool markLiteral(int i) const
    {
        if (!mark_ || dateFunctions().contains(frames_.back().function))
            return false;
        const int prev = prevSig(i), next = nextSig(i);
        // x'0A' is a blob; 'name' after AS is an alias.
        if (i > 0 && t_[size_t(i - 1)].kind == Kind::Word && t_[size_t(i - 1)].end == t_[size_t(i)].begin) return false;
        if (prev >= 0 && word(prev) == QLatin1String("as")) return false;
        // Right after an operand a literal is an alias too ("SELECT Prezime 'P'").
        if (isOperand(prev) && !clauseWords().contains(word(prev))) return false;
        // Operands of concatenation are marked even without letters, e.g. '-' in Ime || '-' ||
        // Prezime.
        if (isOp(prev, "||") || isOp(next, "||")) return true;
        const Token& t = t_[size_t(i)];
        // Otherwise only a literal containing a letter is marked: 'Ana' is, while '123' and '' are
        // not.
        for (qsizetype k = t.begin; k < t.end; ++k)
            if (s_[k].isLetter()) return true;
        return false;
    }

    bool isOperand(int i) const
    {
        if (i < 0) return false;
        switch (t_[size_t(i)].kind) {
        case Kind::Str: case Kind::QuotedId: case Kind::Number: case Kind::Param: case Kind::Close: return true;
        case Kind::Word: {
            const QString w = word(i);
            static const QSet<QString> ends{"end", "null", "true", "false", "current_date", "current_time",
                                            "current_timestamp"};
            // Keywords end no operand, except the value keywords in ends.
            return !keywords().contains(w) || ends.contains(w);
        }
        default: return false;
        }
    }

    // Returns true for an explicit AS, or for an implicit alias where the column ends with a name
    // right after an operand: "Ime || 'x' nm" is aliased, while "Ime || 'x'" is not, because || is
    // no operand.
    bool aliased(const Frame& f) const
    {
        if (f.columnHasAs) return true;
        // When beforeLast lies before columnStart, the column has only one token, so there is no
        // room for an alias.
        if (f.last < 0 || f.beforeLast < 0 || f.beforeLast < f.columnStart) return false;
        const Token& last = t_[size_t(f.last)];
        const bool name = last.kind == Kind::QuotedId || last.kind == Kind::Str
                          || (last.kind == Kind::Word && !keywords().contains(word(f.last)));
        return name && isOperand(f.beforeLast);
    }

    void endColumn(Frame& f)
    {
        if (f.selectList && f.columnStart >= 0 && f.columnMarked && !aliased(f)) {
            // The alias is the source text from the column's first token to the end of its last
            // significant token, so it leaves out trailing whitespace and the added COLLATE.
            QString name = s_.mid(t_[size_t(f.columnStart)].begin, f.lastSigEnd - t_[size_t(f.columnStart)].begin);
            // Doubling the quotes keeps the quoted identifier well formed.
            name.replace(u'"', QLatin1String("\"\""));
            // Inserted at lastSigOut, after the COLLATE but before any following space: "SELECT
            // Ime || 'x' FROM T" becomes "SELECT Ime || 'x' COLLATE HR AS "Ime || 'x'" FROM T".
            out_.insert(f.lastSigOut, QLatin1String(" AS \"") + name + u'"');
        }
        f.columnStart = -1;
        f.columnMarked = false;
        f.columnHasAs = false;
    }

    void noteAtDepth(Frame& f, int i)
    {
        f.beforeLast = f.last;
        f.last = i;
        if (f.selectList) {
            if (f.columnPending) {
                f.columnPending = false;
                f.columnStart = i;
            }
            f.lastSigEnd = t_[size_t(i)].end;
        }
    }

    void step(int i)
    {
        const Token& t = t_[size_t(i)];
        Frame& f = frames_.back();
        switch (t.kind) {
        case Kind::Space:
        case Kind::Comment:
            out_ += text(i);
            return;
        case Kind::Word: {
            const QString w = word(i);
            const int next = nextSig(i);
            const int prev = prevSig(i);
            // A word counts as a call only when "(" follows, the word is not a clause or operator
            // word, and it is not qualified after a ".".
            const bool call = next >= 0 && t_[size_t(next)].kind == Kind::Open && !notCalls().contains(w)
                              && !isOp(prev, ".");
            QString name = text(i);
            // Only calls are renamed, so a column named left stays as it is.
            if (call && (w == QLatin1String("isnull") || w == QLatin1String("left") || w == QLatin1String("right")))
                name = w + u'_';
            if (f.selectList && closingClauses().contains(w)) {
                endColumn(f);
                f.selectList = false;
            }
            if (w == QLatin1String("select")) {
                endColumn(f);
                f.query = true;
                f.selectList = true;
                f.columnPending = true;
                // Resetting keeps alias detection from looking back past SELECT.
                f.last = f.beforeLast = -1;
                out_ += name;
                return;
            }
            // Returning before noteAtDepth keeps columnPending set, so the column starts at the
            // token after DISTINCT or ALL.
            if (f.selectList && f.columnPending && (w == QLatin1String("distinct") || w == QLatin1String("all"))) {
                out_ += name;
                return;
            }
            if (f.selectList && w == QLatin1String("as")) f.columnHasAs = true;
            // Picked up by the next "(" as the child frame's function.
            if (call) pendingCall_ = name.toLower();
            out_ += name;
            noteAtDepth(f, i);
            break;
        }
        case Kind::Str:
            out_ += text(i);
            noteAtDepth(f, i);
            // The literal is written first, so the COLLATE follows it directly.
            if (markLiteral(i)) collate(i);
            break;
        case Kind::Open: {
            // The "(" is noted in the outer frame before the child frame is pushed.
            noteAtDepth(f, i);
            out_ += text(i);
            Frame child;
            child.function = pendingCall_;
            pendingCall_.clear();
            frames_.push_back(child);
            return;
        }
        case Kind::Close: {
            // A ")" at the root has no frame to close and is written as a plain token.
            if (frames_.size() > 1) {
                // Ends any result column of a subquery inside the parens before its frame goes
                // away.
                endColumn(frames_.back());
                const QString fn = frames_.back().function;
                frames_.pop_back();
                out_ += text(i);
                Frame& parent = frames_.back();
                // The ")" becomes the parent's last token, and Close counts as an operand, so in
                // "(...) nm" the nm counts as an alias.
                noteAtDepth(parent, i);
                if (mark_ && textFunctions().contains(fn)) collate(i);
                // Set after collate, so any inserted alias goes after COLLATE HR.
                if (parent.selectList) parent.lastSigOut = out_.size();
                return;
            }
            out_ += text(i);
            break;
        }
        case Kind::Comma:
            if (f.selectList) {
                endColumn(f);
                f.columnPending = true;
                out_ += text(i);
                f.last = f.beforeLast = -1;
                return;
            }
            out_ += text(i);
            noteAtDepth(f, i);
            return;
        case Kind::Semicolon:
            // A semicolon ends both the column and the result list.
            endColumn(f);
            f.selectList = false;
            out_ += text(i);
            return;
        default:
            out_ += text(i);
            noteAtDepth(f, i);
            break;
        }
        // Records where the column's text ends in the output, after any appended collation.
        if (frames_.back().selectList) frames_.back().lastSigOut = out_.size();
    }

    const QString& s_;
    std::vector<Token> t_;
    std::vector<Frame> frames_;
    QString out_;
    // Lower-case name of the word just seen as a call; empty when the next "(" opens a plain
    // group.
    QString pendingCall_;
    bool mark_ = false;
};

}  // namespace

QString rewriteForOldEngine(const QString& sql)
{
    // The program prepares the same few hundred statements again and again.
    thread_local QHash<QString, QString> done;
    // A repeated statement returns the stored rewrite without tokenizing again.
    if (auto it = done.constFind(sql); it != done.constEnd()) return *it;
    // The whole table is dropped at 512 entries, so each thread holds at most 512 rewrites.
    if (done.size() >= 512) done.clear();
    // insert returns an iterator to the stored value, which is then returned.
    return *done.insert(sql, Rewriter(sql).run());
}

}  // namespace db
