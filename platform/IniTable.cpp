#include "platform/IniTable.h"

#include "platform/AnsiCodec.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

bool isAscii(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// XOR in place, sixteen bytes at a time where the line is long enough.
void unscramble(char *p, qsizetype n, unsigned char key)
{
    const std::uint64_t k = 0x0101010101010101ull * key;
    qsizetype i = 0;
    for (; i + 16 <= n; i += 16) {
        std::uint64_t a, b;
        std::memcpy(&a, p + i, 8);
        std::memcpy(&b, p + i + 8, 8);
        a ^= k;
        b ^= k;
        std::memcpy(p + i, &a, 8);
        std::memcpy(p + i + 8, &b, 8);
    }
    for (; i < n; ++i)
        p[i] = static_cast<char>(static_cast<unsigned char>(p[i]) ^ key);
}

// A plain "[name]" line: the "]" that is the second byte of a two-byte
// character closes nothing.
bool openPlainSection(std::vector<IniTable::Section> &sections, const char *ls, const char *le)
{
    const char *q = ls;
    while (q < le - 1)
        q += ansi::isLeadByte(static_cast<unsigned char>(*q)) ? 2 : 1;
    if (q != le - 1)
        return false;
    const char *ns = ls + 1, *ne = le - 1;
    while (ns < ne && isBlank(*ns))
        ++ns;
    while (ne > ns && isBlank(ne[-1]))
        --ne;
    IniTable::Section s;
    s.rawName = QByteArray(ns, ne - ns);
    // A name ending in a lone lead byte would swallow the "]" when written
    // back: such a name is written in its decoded form.
    const char *r = ns;
    while (r < ne)
        r += ansi::isLeadByte(static_cast<unsigned char>(*r)) ? 2 : 1;
    s.fromFile = r == ne;
    s.name = decodeIniBytes(ns, ne - ns);
    sections.push_back(std::move(s));
    return true;
}

// A scrambled table's header closes when its decoded text ends in "]" (a lead
// byte without a valid second byte leaves the "]" standing).
bool openScrambledSection(std::vector<IniTable::Section> &sections, const char *ls, const char *le)
{
    const QString text = decodeIniBytes(ls, le - ls);
    if (!text.endsWith(u']'))
        return false;
    qsizetype b = 1, e = text.size() - 1;
    while (b < e && text[b].unicode() <= u' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= u' ')
        --e;
    IniTable::Section s;
    s.name = text.sliced(b, e - b);
    sections.push_back(std::move(s));
    return true;
}

} // namespace

QString decodeIniBytes(const char *p, qsizetype n)
{
    if (isAscii(p, n))
        return QString::fromLatin1(p, n);
    QString out(n, Qt::Uninitialized);
    const std::size_t units =
        ansi::decodeUtf16(std::string_view(p, std::size_t(n)), reinterpret_cast<char16_t *>(out.data()));
    out.resize(qsizetype(units));
    return out;
}

void IniTable::parse(QByteArray bytes)
{
    raw = std::move(bytes);
    preamble.clear();
    sections.clear();
    sectionIndex.clear();
    sectionIndexValid = false;
    const bool scrambled = form == Form::Scrambled;

    // Only a scrambled table writes into its bytes; a plain one keeps sharing them.
    char *const begin = scrambled ? raw.data() : const_cast<char *>(raw.constData());
    const char *const end = begin + raw.size();
    char *p = begin;
    // Next CR and LF, each searched again only once passed, so that a file
    // with one kind of line end is scanned once. A scrambled line is
    // unscrambled only after its end was found, and the bytes ahead of it
    // stay scrambled until their own line comes.
    const char *nextCr = begin - 1, *nextLf = begin - 1;
    Section *current = nullptr;
    while (p < end) {
        if (nextCr < p) {
            nextCr = static_cast<const char *>(std::memchr(p, '\r', std::size_t(end - p)));
            if (!nextCr)
                nextCr = end;
        }
        if (nextLf < p) {
            nextLf = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
            if (!nextLf)
                nextLf = end;
        }
        char *const lineEnd = begin + ((nextCr < nextLf ? nextCr : nextLf) - begin);
        char *next = lineEnd + 1;
        if (lineEnd == nextCr && next < end && *next == '\n')
            ++next;
        char *ls = p;
        char *le = lineEnd;
        p = next;
        if (void *nul = std::memchr(ls, '\0', std::size_t(le - ls)))
            le = static_cast<char *>(nul);
        if (scrambled)
            unscramble(ls, le - ls, key);
        while (ls < le && isBlank(*ls))
            ++ls;
        while (le > ls && isBlank(le[-1]))
            --le;
        if (ls == le)
            continue;

        Line line;
        line.nameOff = ls - begin;
        line.nameLen = le - ls;
        const bool bracketed = *ls == '[' && le - ls >= 2 && le[-1] == ']';
        if (*ls == ';') {
            if (scrambled)
                continue;
            line.kind = Line::Comment;
        } else if (bracketed &&
                   (scrambled ? openScrambledSection(sections, ls, le) : openPlainSection(sections, ls, le))) {
            current = &sections.back();
            continue;
        } else if (bracketed && !scrambled) {
            line.kind = Line::Bare;
        } else if (const char *eq = static_cast<const char *>(std::memchr(ls, '=', std::size_t(le - ls)))) {
            // "=" and blanks are never the second byte of a two-byte
            // character, so the name and value split as their text would.
            const char *ne = eq;
            while (ne > ls && isBlank(ne[-1]))
                --ne;
            const char *vs = eq + 1;
            while (vs < le && isBlank(*vs))
                ++vs;
            line.kind = Line::Pair;
            line.nameLen = ne - ls;
            line.valueOff = vs - begin;
            line.valueLen = le - vs;
        } else {
            line.kind = Line::Bare;
        }
        if (!current) {
            if (scrambled)
                continue;
            line.kind = Line::Comment; // before the first section: kept, never read
            line.nameLen = le - ls;
            preamble.push_back(std::move(line));
        } else {
            current->lines.push_back(std::move(line));
        }
    }
}

QString IniTable::fold(const QString &name) const
{
    return form == Form::Scrambled ? name.toUpper() : name.toCaseFolded();
}

QString IniTable::lineName(const Line &l) const
{
    if (l.owned)
        return l.owned->name;
    return decodeIniBytes(raw.constData() + l.nameOff, l.nameLen);
}

QString IniTable::lineValue(const Line &l) const
{
    if (l.owned)
        return l.owned->value;
    return decodeIniBytes(raw.constData() + l.valueOff, l.valueLen);
}

QString IniTable::lineText(const Line &l) const
{
    if (l.kind == Line::Pair)
        return lineName(l) + u'=' + lineValue(l);
    return decodeIniBytes(raw.constData() + l.nameOff, l.nameLen);
}

qsizetype IniTable::findSection(const QString &name)
{
    if (!sectionIndexValid) {
        sectionIndex.clear();
        sectionIndex.reserve(qsizetype(sections.size()));
        for (std::size_t i = 0; i < sections.size(); ++i)
            sectionIndex.insert(fold(sections[i].name), qsizetype(i));
        sectionIndexValid = true;
    }
    return sectionIndex.value(fold(name), -1);
}

qsizetype IniTable::findLine(Section &s, const QString &ident)
{
    if (!s.indexValid) {
        s.index.clear();
        s.index.reserve(qsizetype(s.lines.size()));
        for (std::size_t i = 0; i < s.lines.size(); ++i)
            if (s.lines[i].kind == Line::Pair)
                s.index.insert(fold(lineName(s.lines[i])), qsizetype(i));
        s.indexValid = true;
    }
    return s.index.value(fold(ident), -1);
}

IniTable::Section &IniTable::sectionForWrite(const QString &name)
{
    const qsizetype i = findSection(name);
    if (i >= 0)
        return sections[std::size_t(i)];
    Section s;
    s.name = name;
    s.indexValid = true;
    sections.push_back(std::move(s));
    sectionIndex.insert(fold(name), qsizetype(sections.size() - 1));
    return sections.back();
}

void IniTable::putPair(Section &s, const QString &ident, const QString &value)
{
    const qsizetype l = findLine(s, ident);
    auto owned = std::make_unique<Line::Owned>(Line::Owned{ident, value});
    if (l >= 0) {
        s.lines[std::size_t(l)].owned = std::move(owned);
    } else {
        Line line;
        line.kind = Line::Pair;
        line.owned = std::move(owned);
        s.lines.push_back(std::move(line));
        s.index.insert(fold(ident), qsizetype(s.lines.size() - 1));
    }
}

} // namespace platform
