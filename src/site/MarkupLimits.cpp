#include "site/MarkupLimits.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <initializer_list>

// Tags are read exactly as QTextHtmlParser (qtexthtmlparser.cpp) reads them: where a tag ends,
// its name and whether it closes itself decide the tree the view builds, so any difference
// there would let nesting past the limit.

namespace quillora::site {

namespace {

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isReferenceChar(QChar c) {
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'#';
}

bool isOneOf(QStringView name, std::initializer_list<QStringView> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A tag's name as the reader compares it: in lower case.
QString lowerCase(QStringView name) {
    QString lower(name.size(), Qt::Uninitialized);
    QChar* out = lower.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            return name.toString().toLower();
        }
        *out++ = QChar(u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + 32) : u);
    }
    return lower;
}

// The elements Qt's reader never gives children.
bool isQtEmpty(QStringView name) {
    return isOneOf(name, {u"br", u"hr", u"img", u"meta"});
}

// The elements Qt's reader lays out as blocks (its element table; style sheets do not change it).
bool isQtBlock(QStringView name) {
    return isOneOf(name,
                   {u"blockquote", u"body", u"caption", u"center", u"dd", u"div", u"dl", u"dt",
                    u"h1",         u"h2",   u"h3",      u"h4",     u"h5", u"h6",  u"hr", u"li",
                    u"ol",         u"p",    u"pre",     u"qt",     u"td", u"th",  u"ul"});
}

// The elements Qt's reader does not show, nor anything inside them.
bool isQtHidden(QStringView name) {
    return isOneOf(name, {u"head", u"link", u"meta", u"script", u"style", u"title"});
}

// HTML's other void elements, which Qt's reader does not know as such.
bool isOtherVoid(QStringView name) {
    return isOneOf(name, {u"input", u"link", u"col", u"area", u"base", u"wbr", u"source", u"param",
                          u"embed", u"track"});
}

// Skips white space but not U+2029, as the reader does between attributes.
qsizetype skipSpace(QStringView s, qsizetype pos) {
    while (pos < s.size() && s[pos].isSpace() && s[pos] != QChar::ParagraphSeparator) {
        ++pos;
    }
    return pos;
}

// A word as the reader reads it, from pos: a quoted one up to its closing quote (a single quote
// preceded by a backslash does not close it), a bare one up to ">", "/>", "<", "=" or white
// space. Character references inside never span any of these, so they need no reading here.
struct Word {
    qsizetype end;    // one past the word, closing quote included
    QStringView text; // without the quotes
};

Word readWord(QStringView s, qsizetype pos) {
    const qsizetype size = s.size();
    if (pos < size && (s[pos] == u'"' || s[pos] == u'\'')) {
        const QChar quote = s[pos];
        for (qsizetype i = pos + 1; i < size; ++i) {
            if (s[i] == quote && (quote == u'"' || s[i - 1] != u'\\')) {
                return {i + 1, s.sliced(pos + 1, i - pos - 1)};
            }
        }
        return {size, s.sliced(pos + 1)};
    }
    const qsizetype begin = pos;
    while (pos < size) {
        const QChar c = s[pos];
        if (c == u'>' || (c == u'/' && pos + 1 < size && s[pos + 1] == u'>') || c == u'<' ||
            c == u'=' || c.isSpace()) {
            break;
        }
        ++pos;
    }
    return {pos, s.sliced(begin, pos - begin)};
}

struct Tag {
    qsizetype end = 0;         // one past its ">", or the fragment's end
    QStringView name;          // as written
    bool closesItself = false; // a "/" after the attributes
    bool terminated = false;   // ends with ">"
};

// Skips to the ">" that ends a tag, noting any "/" on the way.
void finishTag(QStringView s, qsizetype pos, Tag& tag) {
    while (pos < s.size() && s[pos] != u'>') {
        tag.closesItself = tag.closesItself || s[pos] == u'/';
        ++pos;
    }
    tag.terminated = pos < s.size();
    tag.end = std::min(pos + 1, s.size());
}

// An opening tag at lt; s[lt + 1] is a letter or "?".
Tag readOpeningTag(QStringView s, qsizetype lt) {
    Tag tag;
    const Word name = readWord(s, lt + 1);
    tag.name = name.text;
    qsizetype pos = name.end;
    if (pos < s.size() && s[pos].isSpace()) {
        while (pos < s.size()) {
            pos = skipSpace(s, pos);
            if (pos < s.size() && (s[pos] == u'>' || s[pos] == u'/')) {
                break;
            }
            const Word key = readWord(s, pos);
            pos = key.end;
            if (key.text.isEmpty()) {
                break;
            }
            pos = skipSpace(s, pos);
            if (pos < s.size() && s[pos] == u'=') {
                pos = readWord(s, skipSpace(s, pos + 1)).end;
            }
        }
    }
    finishTag(s, pos, tag);
    return tag;
}

// A closing tag at lt; s[lt + 1] is "/". What follows its name up to ">" does not count.
Tag readClosingTag(QStringView s, qsizetype lt) {
    Tag tag;
    const Word name = readWord(s, lt + 2);
    tag.name = name.text.trimmed();
    finishTag(s, name.end, tag);
    return tag;
}

// The end of a comment or declaration at lt; s[lt + 1] is "!".
qsizetype declarationEnd(QStringView s, qsizetype lt) {
    if (s.sliced(lt + 2).startsWith(u"--")) {
        const qsizetype close = s.indexOf(u"-->", lt + 4);
        return close < 0 ? s.size() : close + 3;
    }
    const qsizetype close = s.indexOf(u'>', lt + 2);
    return close < 0 ? s.size() : close + 1;
}

// Where text running past limit is cut: not between a surrogate pair's halves, and before a
// character reference the limit would split.
qsizetype textCut(QStringView s, qsizetype from, qsizetype limit) {
    qsizetype cut = limit;
    if (cut > from && cut < s.size() && s[cut - 1].isHighSurrogate() && s[cut].isLowSurrogate()) {
        --cut;
    }
    qsizetype start = cut;
    while (start > from && cut - start < 32 && isReferenceChar(s[start - 1])) {
        --start;
    }
    if (start > from && s[start - 1] == u'&') {
        cut = start - 1;
    }
    return cut;
}

// The elements open at the current point, as Qt's reader nests them, with the ones whose tags
// were left out. Element i sits at depth i + 1.
class OpenElements {
public:
    OpenElements(qsizetype depthLimit, int tableLimit)
        : maxDepth(depthLimit)
        , maxTables(tableLimit)
        , searched(std::min<qsizetype>(depthLimit, 64)) {}

    // Opens an element; true when its tag is kept.
    bool open(const QString& name) {
        qsizetype parent = elements.size();
        int implied = 0;
        if (name == u"td" && nearest(Tr) < 0) {
            implied = 2; // a table and a row around it
        } else if (name == u"tr" && nearest(Table) < 0) {
            implied = 1; // a table around it
        } else if (name == u"p") {
            // A paragraph closes the paragraph it is in when only inline, table or hidden
            // elements lie between them, and else one it is put right inside.
            const qsizetype block = elements.isEmpty() ? -1 : elements.back().nearestBlock;
            if (block >= 0 && elements[block].name == name) {
                parent = block;
            } else if (!elements.isEmpty() && elements.back().name == name) {
                parent = elements.size() - 1;
            }
        } else if (name == u"li" && !elements.isEmpty() && elements.back().name == name) {
            parent = elements.size() - 1;
        } else {
            parent = placement(name, parent);
        }
        const bool opensTable = implied > 0 || name == Table;
        const int tables = (parent > 0 ? elements[parent - 1].tables : 0) + (opensTable ? 1 : 0);
        const bool kept = (parent == 0 || elements[parent - 1].kept) &&
                          parent + implied < maxDepth && tables <= maxTables &&
                          !(opensTable && outsideCells());
        popTo(parent);
        if (implied > 0) {
            push(Table, kept, true);
        }
        if (implied > 1) {
            push(Tr, kept, true);
        }
        push(name, kept, false);
        return kept;
    }

    // Closes the element opened last, for a tag that closes itself: Qt's reader places it (and
    // closes what that placing closes) before closing it.
    void closeLast() { popTo(elements.size() - 1); }

    // Closes the nearest open element of that name and those opened after it; true when the
    // closing tag is kept: it closes a kept element, or nothing (but a </body> that closes
    // nothing would close the body the fragment is shown in).
    bool close(const QString& name) {
        const qsizetype index = nearest(name);
        if (index < 0) {
            return name != u"body";
        }
        const bool kept = elements[index].kept;
        popTo(index);
        return kept;
    }

    // Closing tags for the kept elements still open, innermost first.
    QString closingTags() const {
        QString tags;
        for (auto e = elements.crbegin(); e != elements.crend(); ++e) {
            if (e->kept && !e->implied) {
                tags += u"</";
                tags += e->name;
                tags += u'>';
            }
        }
        return tags;
    }

private:
    struct Element {
        QString name;
        bool kept;
        bool implied;           // opened by Qt's reader, not by a tag
        bool hidden;            // inside an element Qt's reader does not show
        int tables;             // tables open up to and including this element
        qsizetype nearestBlock; // the innermost block element up to this one, or -1
    };

    inline static const QString Table = QStringLiteral("table");
    inline static const QString Tr = QStringLiteral("tr");
    inline static const QString Td = QStringLiteral("td");
    inline static const QString Th = QStringLiteral("th");

    qsizetype nearest(const QString& name) const {
        if (elements.size() > searched) {
            const auto found = deep.constFind(name);
            if (found != deep.cend() && !found->isEmpty()) {
                return found->back();
            }
        }
        for (qsizetype i = std::min(elements.size(), searched) - 1; i >= 0; --i) {
            if (elements[i].name == name) {
                return i;
            }
        }
        return -1;
    }

    // True when a table is open but none of its cells: Qt's importer puts a table opened there
    // wherever its cursor was left, which can be inside a table closed earlier, so such tables
    // would nest in one another however the markup nests.
    bool outsideCells() const {
        const qsizetype table = nearest(Table);
        return table >= 0 && std::max(nearest(Td), nearest(Th)) < table;
    }

    // How many open elements stay open below a new one, as Qt's reader places it: a row, cell,
    // table section, caption, dt or dd goes right below the nearest open element it may sit in,
    // or to the top level when there is none; a body goes outside the heads it is directly in;
    // anything else below parent.
    qsizetype placement(const QString& name, qsizetype parent) const {
        static const QString sections[] = {QStringLiteral("thead"), QStringLiteral("tbody"),
                                           QStringLiteral("tfoot")};
        static const QString dl = QStringLiteral("dl");
        if (name == u"td" || name == u"th") {
            return nearest(Tr) + 1;
        }
        if (name == u"tr") {
            qsizetype index = nearest(Table);
            for (const QString& section : sections) {
                index = std::max(index, nearest(section));
            }
            return index + 1;
        }
        if (isOneOf(name, {u"thead", u"tbody", u"tfoot", u"caption"})) {
            return nearest(Table) + 1;
        }
        if (name == u"dt" || name == u"dd") {
            return nearest(dl) + 1;
        }
        if (name == u"body" || name == u"qt") { // the reader takes <qt> for <body>
            while (parent > 0 && elements[parent - 1].name == u"head") {
                --parent;
            }
        }
        return parent;
    }

    void push(const QString& name, bool kept, bool implied) {
        if (elements.size() >= searched) {
            deep[name].append(elements.size());
        }
        const Element* below = elements.isEmpty() ? nullptr : &elements.back();
        const int tables = (below ? below->tables : 0) + (name == Table ? 1 : 0);
        // The table and row Qt's reader adds are plain inline nodes.
        const bool hidden = !implied && ((below && below->hidden) || isQtHidden(name));
        const bool block = !implied && !hidden && isQtBlock(name);
        const qsizetype nearestBlock =
            block ? elements.size() : (below ? below->nearestBlock : qsizetype(-1));
        elements.append({name, kept, implied, hidden, tables, nearestBlock});
    }

    void popTo(qsizetype size) {
        while (elements.size() > size) {
            if (elements.size() > searched) {
                deep[elements.back().name].removeLast();
            }
            elements.removeLast();
        }
    }

    qsizetype maxDepth;
    int maxTables;
    qsizetype searched; // the elements looked through one by one; those deeper are indexed
    QList<Element> elements;
    QHash<QString, QList<qsizetype>> deep; // indexes into elements past searched, by name
};

} // namespace

QString limitMarkup(const QString& html, const MarkupLimits& limits) {
    const QStringView s(html);
    const qsizetype limit = std::clamp<qsizetype>(limits.maxChars, 0, s.size());
    OpenElements open(std::max(limits.maxDepth, 0), limits.maxTables);
    int images = 0;
    QString out;
    out.reserve(limit + limit / 16);

    bool cut = false;
    qsizetype pos = 0;
    while (pos < s.size()) {
        qsizetype lt = s.indexOf(u'<', pos);
        if (lt < 0) {
            lt = s.size();
        }
        if (lt > limit) {
            cut = true;
            out.append(s.sliced(pos, textCut(s, pos, limit) - pos));
            break;
        }
        out.append(s.sliced(pos, lt - pos));
        if (lt == s.size()) {
            break;
        }
        if (lt == limit) {
            cut = true;
            break;
        }

        const QChar next = lt + 1 < s.size() ? s[lt + 1] : QChar();
        if (next == u'!') {
            const qsizetype end = declarationEnd(s, lt);
            if (end > limit) {
                cut = true;
                break;
            }
            out.append(s.sliced(lt, end - lt));
            pos = end;
            continue;
        }
        if (next != u'/' && next != u'?' && !isAsciiLetter(next)) {
            out.append(u"&lt;");
            pos = lt + 1;
            continue;
        }

        const bool closing = next == u'/';
        const Tag tag = closing ? readClosingTag(s, lt) : readOpeningTag(s, lt);
        if (tag.end > limit) {
            cut = true;
            break;
        }
        pos = tag.end;
        const QStringView written = s.sliced(lt, tag.end - lt);
        if (tag.name.contains(u'&')) {
            continue;
        }
        const QString name = lowerCase(tag.name);
        if (closing) {
            if (open.close(name)) {
                out.append(written);
            }
        } else if (name == u"img") {
            if (++images <= limits.maxImages) {
                out.append(written);
            }
        } else if (isQtEmpty(name)) {
            out.append(written);
        } else if (tag.closesItself) {
            if (open.open(name)) {
                out.append(written);
            }
            open.closeLast();
        } else if (isOtherVoid(name)) {
            if (tag.terminated) {
                out.append(written.chopped(1));
                out.append(u" />");
            } else {
                out.append(written);
            }
        } else if (open.open(name)) {
            out.append(written);
        }
    }

    if (cut) {
        out.append(open.closingTags());
    }
    return out;
}

} // namespace quillora::site
